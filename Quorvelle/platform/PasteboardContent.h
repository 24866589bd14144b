#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace quorvelle {

// One reading of the clipboard's content, for one copy, under one time budget for all of its
// requests. The pasteboard makes it on the main thread; it is then used on one worker thread only,
// where an owner that answers slowly or never holds up nobody but that worker.
class PasteboardContent {
public:
    virtual ~PasteboardContent() = default;

    // The MIME types on offer ("text/plain;charset=utf-8" stands for any UTF-8 text); nothing when
    // the owner did not answer in time. An empty clipboard offers an empty list.
    [[nodiscard]] virtual std::optional<QStringList> types() = 0;
    // The bytes of one offered type; nothing when the owner refused or did not answer in time.
    [[nodiscard]] virtual std::optional<QByteArray> data(const QString& type) = 0;
    // True once a request ran out of the budget: the owner did not answer in time.
    [[nodiscard]] virtual bool timedOut() const = 0;
    // Who holds the content, for the log (another program's window); empty for our own content.
    [[nodiscard]] virtual QString owner() const = 0;

    // The text on offer, as a paste takes it (UTF-8 first); empty when there is none or the owner
    // did not answer. Call it on the worker that holds this content.
    [[nodiscard]] QString plainText()
    {
        const std::optional<QStringList> offered = types();
        if (!offered)
            return {};
        for (const QString& type : {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")})
            if (offered->contains(type))
                if (const std::optional<QByteArray> bytes = data(type))
                    return QString::fromUtf8(*bytes);
        return {};
    }
};

} // namespace quorvelle
