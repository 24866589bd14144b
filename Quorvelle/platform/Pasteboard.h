#pragma once

#include "PasteboardContent.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvelle {

// The desktop's clipboard as the clipboard history needs it: a counter that moves on every change
// (ours included) and costs nothing to read, the application that was in front when the content
// last changed, the content by MIME type, and whole writes. Nothing here reads another program's
// content on the calling thread: that is what `content` hands to a worker.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // Moves on every change of the clipboard's content; reads nothing of the content.
    [[nodiscard]] virtual qint64 changeCount() const = 0;
    // The desktop-file id of the application that was in front when the content last changed;
    // nothing when no application was, or it could not be told.
    [[nodiscard]] virtual std::optional<QString> frontmostApplication() const = 0;

    // The content as it is now, to be read on a worker thread, each request given up once the owner
    // has sent nothing for `idle`. Asks the owner nothing yet (our own content is copied here, as
    // only our main loop can answer for it).
    [[nodiscard]] virtual std::unique_ptr<PasteboardContent> content(std::chrono::milliseconds idle) = 0;

    // The selection a middle click pastes (X11's PRIMARY) as it is now, read like `content`;
    // nothing where the desktop has no such selection.
    [[nodiscard]] virtual std::unique_ptr<PasteboardContent> selectionContent(std::chrono::milliseconds idle) = 0;

    // Empties the clipboard.
    virtual void clear() = 0;
    // Each replaces the whole content (and moves the counter).
    virtual void writeText(const QString& text) = 0;
    // The text, offered with extra types beside it (markers by which an application tells
    // clipboard histories how to treat a copy, such as a concealed password).
    virtual void writeMarkedText(const QString& text, const QMap<QString, QByteArray>& markers) = 0;
    // PNG bytes; offered to other applications in the usual image types.
    virtual void writeImage(const QByteArray& png) = 0;
    // Absolute paths, offered as "text/uri-list", in the form file managers paste files from, and
    // as text: each file's URI a line (FileURIList), never its path, as a name may hold a line feed.
    virtual void writeFiles(const QStringList& paths) = 0;
};

} // namespace quorvelle
