#pragma once

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QString>

namespace quorvelle {

// One line per failure: "Pellandrine: <what>: <error>". Nothing here is shown to the user.
class SystemLog {
public:
    virtual ~SystemLog() = default;

    virtual void write(const QString& what, const QString& error) = 0;

    // The same sink in the shape the core library's helpers take.
    [[nodiscard]] pellandrine::FailureLog failureLog()
    {
        return [this](const QString& what, const QString& error) { write(what, error); };
    }

    [[nodiscard]] static QString format(const QString& what, const QString& error)
    {
        return QStringLiteral("Pellandrine: ") + what + QStringLiteral(": ") + error;
    }
};

} // namespace quorvelle
