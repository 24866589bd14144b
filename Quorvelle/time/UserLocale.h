#pragma once

#include <PellandrineCore/system/PercentText.h>
#include <PellandrineCore/time/LocaleCategory.h>

#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The one place that says in which locale each kind of text is written: times and dates in the
// time category's, numbers in the numeric one's, amounts of money in the monetary one's, units in
// the measurement one's. Qt's default locale follows LC_MESSAGES, LANG and LANGUAGE, which choose
// the language of messages, not formats, so no formatter of ours asks it directly. Our words
// stay English whatever the categories say.
class UserLocale : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Takes each category's locale from the environment, as the C library does at start-up. Until
    // then (and in tests, which set the default) every category is Qt's default locale.
    static void adopt(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    // Back to Qt's default locale for every category.
    static void forget();

    [[nodiscard]] static QLocale of(pellandrine::LocaleCategory category);
    [[nodiscard]] static QLocale time() { return of(pellandrine::LocaleCategory::time); }
    [[nodiscard]] static QLocale numbers() { return of(pellandrine::LocaleCategory::numeric); }
    [[nodiscard]] static QLocale money() { return of(pellandrine::LocaleCategory::monetary); }
    [[nodiscard]] static QLocale measurement() { return of(pellandrine::LocaleCategory::measurement); }

    // A whole number as the numeric category writes it ("12,345" or "12.345"), for views.
    Q_INVOKABLE [[nodiscard]] QString integer(qint64 value) const { return numbers().toString(value); }
    // A whole percentage as the numeric category writes it ("96%" or "96 %"), for views.
    Q_INVOKABLE [[nodiscard]] QString percent(qint64 value) const { return pellandrine::percentText(value, numbers()); }
};

} // namespace quorvelle
