#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace quorvelle {

// One reading of the clipboard's content, for one copy. The owner is given an idle time: a request
// is given up once it has sent nothing for that long, however long a large copy takes in all. The
// pasteboard makes it on the main thread; it is then used on one worker thread only, where an
// owner that answers slowly or never holds up nobody but that worker.
class PasteboardContent {
public:
    // Why a request gave nothing, beyond the owner refusing it.
    enum class Failure {
        none,
        // The owner sent nothing for the idle time.
        silent,
        // The content is larger than a reader takes into memory.
        tooLarge,
        // Sent in pieces, too slowly to be waited for (see CopyPace).
        tooSlow,
    };

    // Why a read gave nothing, in the words a notice ends with ("Skipped a copy: ", "Nothing
    // pasted: "); empty for `none`.
    [[nodiscard]] static QString reason(Failure failure)
    {
        switch (failure) {
        case Failure::silent:
            return QStringLiteral("the program stopped sending it");
        case Failure::tooLarge:
            return QStringLiteral("it is larger than %1 MB").arg(kMaxBytes / (1024 * 1024));
        case Failure::tooSlow:
            return QStringLiteral("the program sent it too slowly");
        case Failure::none:
            break;
        }
        return {};
    }

    // Larger content is refused rather than read into memory.
    static constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;

    virtual ~PasteboardContent() = default;

    // The MIME types on offer ("text/plain;charset=utf-8" stands for any UTF-8 text); nothing when
    // the owner fell silent. An empty clipboard offers an empty list.
    [[nodiscard]] virtual std::optional<QStringList> types() = 0;
    // The bytes of one offered type; nothing when the owner refused, fell silent or sent too much.
    [[nodiscard]] virtual std::optional<QByteArray> data(const QString& type) = 0;
    // Set once a request fell silent, was too large or came too slowly; `none` while every one answered or was refused.
    [[nodiscard]] virtual Failure failure() const = 0;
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
