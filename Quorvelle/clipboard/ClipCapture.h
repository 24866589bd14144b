#pragma once

#include "platform/PasteboardContent.h"

#include <PellandrineCore/clipboard/ClipKind.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace quorvelle {

// Works out, on a worker thread, what one copy on the clipboard gives the history: marker types
// and a password manager's secret give nothing, then files, a picture (converted to PNG and
// stored in the image folder under its digest, or kept in memory while it cannot be) and text, in
// that order. Touches no model: the
// result is plain values for the main thread.
class ClipCapture {
public:
    struct Result {
        // Nothing when the copy gives no clip.
        std::optional<pellandrine::ClipKind> kind;
        std::optional<QString> text;
        // The files of a file clip, each whole.
        QStringList filePaths;
        std::optional<QString> imageFileName;
        // Why the copy was skipped: its owner fell silent, or it was too large; `owner` names the
        // owner for the log.
        PasteboardContent::Failure skipped = PasteboardContent::Failure::none;
        QString owner;
        // Why a picture could not be stored, for the log.
        QString imageFailure;
        // The picture's PNG bytes when they could not be stored (a full disk): the clip names the file
        // they are to be written to, and the model keeps them until they can be.
        QByteArray unsavedImage;
        // How many bytes the recorded content came to, for the debug trace.
        qint64 bytes = 0;
    };

    // Reads the content; every request that fails ends the capture, so an owner that did not
    // answer once is not asked again for the same copy.
    [[nodiscard]] static Result read(PasteboardContent& content, const QString& imageFolder);
    // Stores PNG bytes in `folder` under the name of their digest (kept when already there), whole
    // or not at all; the file name, or nothing with `error` set.
    [[nodiscard]] static std::optional<QString> storeImage(const QString& folder, const QByteArray& png,
                                                           QString* error);
    // The name PNG bytes are stored under: their SHA-256 digest in hexadecimal, then ".png".
    [[nodiscard]] static QString imageFileName(const QByteArray& png);
};

} // namespace quorvelle
