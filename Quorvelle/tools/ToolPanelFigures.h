#pragma once

#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// What the tool panels show and copy, from their settings and models: the panels' rules, kept out
// of QML. Every result is {text, canCopy, copyText}: `text` is what the panel shows ("—" when there
// is nothing), `copyText` what its copy button copies (empty when `canCopy` is false).
class ToolPanelFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The git panel lists this many changed files and sums up the rest in one line.
    static constexpr int kShownGitFiles = 9;

    using QObject::QObject;

    // The live result of an expression: its value, "0" while empty, "—" when it does not evaluate.
    Q_INVOKABLE QVariantMap calculator(const QString& expression) const;
    // The expression after a keypad key: "C" empties it, "=" puts the result in its place (and
    // leaves an expression that does not evaluate alone), any other key is appended.
    Q_INVOKABLE QString pressKey(const QString& expression, const QString& key) const;
    // The decimal point of the user's numbers, as the calculator's key and results show it.
    Q_INVOKABLE QString decimalPoint() const;

    // The unit converter: the category in force (length for a name that is no category), the
    // categories [{name, title}], the category's unit symbols, and the result with 1 to 8
    // significant digits, ungrouped.
    Q_INVOKABLE QVariantMap units(const QString& value, const QString& category, const QString& from,
                                  const QString& to) const;
    [[nodiscard]] static QVariantMap units(const QString& value, const QString& category, const QString& from,
                                           const QString& to, const QLocale& locale);

    // `amount` of `from` in `to` with the fraction digits of `to`: grouped as shown, ungrouped as copied.
    // `rates` as CurrencyModel hands it to views ({base, date, rates}) or undefined.
    Q_INVOKABLE QVariantMap currency(const QString& amount, const QVariant& rates, const QString& from,
                                     const QString& to) const;
    [[nodiscard]] static QVariantMap currency(const QString& amount, const QVariant& rates, const QString& from,
                                              const QString& to, const QLocale& locale);
    // A picker's options: the rates' codes, or the bound code alone while there are none.
    Q_INVOKABLE QStringList currencyOptions(const QStringList& currencies, const QString& bound) const;
    // The currency's name in the user's language ("US Dollar"); the code itself when there is none.
    Q_INVOKABLE QString currencyName(const QString& code) const;
    [[nodiscard]] static QString currencyName(const QString& code, const QLocale& locale);
    // The digits after the point of an amount in the currency (0 for JPY, 3 for BHD, 2 unknown).
    [[nodiscard]] static int currencyDigits(const QString& code);

    // "No folder chosen", or the path with the home folder written "~".
    Q_INVOKABLE QString gitFolder(const QVariant& folder) const;
    [[nodiscard]] static QString gitFolder(const QVariant& folder, const QString& home);
    // A git status as the probe hands it to views: {branch, summary, files (the first nine),
    // more ("and N more", or empty)}.
    Q_INVOKABLE QVariantMap gitStatus(const QVariant& status) const;

    // A folder chooser's answer as a local path; empty for anything else.
    Q_INVOKABLE QString localPath(const QUrl& url) const;
    // Where a folder chooser opens: the chosen folder, else the home folder.
    Q_INVOKABLE QUrl chooserFolder(const QVariant& folder) const;
};

} // namespace quorvelle
