#pragma once

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>

class QObject;

namespace quorvelle {

class SaveWatch;

// One line per failure: "Pellandrine: <what>: <error>". Nothing here is shown to the user, but
// failed saves of the user's files go on to the save watch attached (the application attaches one),
// which tells the user and saves them again.
class SystemLog {
public:
    virtual ~SystemLog() = default;

    virtual void write(const QString& what, const QString& error) = 0;

    // A save of one of the user's files failed. With a save watch attached: logged once for the
    // file, the user told, and `retry` (which saves the owner's current data again) called until a
    // save goes through, never once `owner` is gone. Without one: logged.
    void saveFailed(const QString& file, const QString& what, const QString& error, QObject* owner,
                    std::function<void()> retry);
    // A save of `file` went through.
    void saved(const QString& file);
    void watchSaves(SaveWatch* watch);

    // The same sink in the shape the core library's helpers take.
    [[nodiscard]] pellandrine::FailureLog failureLog()
    {
        return [this](const QString& what, const QString& error) { write(what, error); };
    }

    [[nodiscard]] static QString format(const QString& what, const QString& error)
    {
        return QStringLiteral("Pellandrine: ") + what + QStringLiteral(": ") + error;
    }

private:
    QPointer<SaveWatch> m_saves;
};

} // namespace quorvelle
