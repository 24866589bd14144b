#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The timer tiles' and panes' texts.
class FocusText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // A countdown as "25:00", "4:59", "90:00": minutes never carried into hours.
    Q_INVOKABLE [[nodiscard]] static QString minutesSeconds(double seconds);
    // A stopwatch reading: "0:59.9" in the first hour, "1:00:00" after it.
    Q_INVOKABLE [[nodiscard]] static QString elapsedText(double seconds);
};

} // namespace quorvelle
