#include "ClipboardModel.h"

#include "ClipThumbnailProvider.h"
#include "platform/Pasteboard.h"
#include "platform/SystemLog.h"

#include <PellandrineCore/clipboard/ClipKind.h>
#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>

#include <algorithm>
#include <cmath>

namespace quorvelle {

using pellandrine::ClipItem;
using pellandrine::ClipKind;

// Writing clips to the clipboard, and the clips the application makes to be pasted.

void ClipboardModel::copy(const ClipItem& item)
{
    if (writeToPasteboard(item))
        setCurrentItemID(item.id);
}

bool ClipboardModel::writeToPasteboard(const ClipItem& item)
{
    // A long text kept in its own file is pasted whole or not at all: a file gone or changed would
    // otherwise paste its head, or another text, as if it were the clip. What was on the clipboard
    // stays.
    QString error;
    const std::optional<QString> text = wholeText(item, &error);
    if (item.textFileName && !text) {
        m_log.write(QStringLiteral("cannot copy the text of a clip"), error);
        setSkippedNotice(QStringLiteral("The clip's text could not be read, so it was not copied: %1").arg(error));
        return false;
    }
    m_pasteboard.clear();
    switch (item.kind) {
    case ClipKind::text:
    case ClipKind::link:
    case ClipKind::color:
        m_pasteboard.writeText(text.value_or(QString()));
        break;
    case ClipKind::image:
        if (item.imageFileName && isImageFileName(*item.imageFileName)) {
            // Not a plain open: a FIFO put in the picture's place would hold the application up.
            pellandrine::StoreResult<QByteArray> png = imageBytes(*item.imageFileName);
            if (png) {
                // The header tells a PNG; decoding a large one would take seconds here.
                QBuffer buffer(&png.value());
                QImageReader reader(&buffer, "png");
                if (reader.canRead() && reader.size().isValid())
                    m_pasteboard.writeImage(png.value());
            } else {
                m_log.write(QStringLiteral("cannot copy the picture of a clip"), png.error().describe());
            }
        }
        break;
    case ClipKind::file: {
        // Only whole absolute paths name a file (a hand-edited library may hold anything else).
        QStringList paths;
        for (const QString& path : item.filePaths)
            if (path.startsWith(QLatin1Char('/')))
                paths.append(path);
        if (!paths.isEmpty())
            m_pasteboard.writeFiles(paths);
        break;
    }
    }
    // Our own write is not a copy to record.
    m_lastChangeCount = m_pasteboard.changeCount();
    return true;
}

ClipItem ClipboardModel::insertAndCopy(ClipItem item)
{
    const ClipItem made = item;
    insert(std::move(item));
    if (m_currentItemID.isNull()) {
        // The history keeps none of it, but it was made to be pasted; the newest clip left in the
        // library is another one and must not take its place.
        writeToPasteboard(made);
        return made;
    }
    const ClipItem first = m_library.items.first();
    copy(first);
    setFocusedItemID(first.id);
    return first;
}

std::optional<ClipItem> ClipboardModel::copyText(const QString& text)
{
    const QString word = text.trimmed();
    if (word.isEmpty())
        return std::nullopt;
    return insertAndCopy(newClip(ClipKind::classify(word), word, std::nullopt,
                                 m_ownApplicationID.isEmpty() ? std::nullopt : std::optional(m_ownApplicationID)));
}

std::optional<ClipItem> ClipboardModel::copyColor(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    const QColor rgb = color.toRgb();
    const auto channel = [](float value) { return int(std::lround(double(value) * 255.0)); };
    const QString hex = QString::asprintf("#%02X%02X%02X", channel(rgb.redF()), channel(rgb.greenF()),
                                          channel(rgb.blueF()));
    return insertAndCopy(newClip(ClipKind::color, hex, std::nullopt,
                                 m_ownApplicationID.isEmpty() ? std::nullopt : std::optional(m_ownApplicationID)));
}

std::optional<ClipItem> ClipboardModel::copyPinned(int n)
{
    const QList<ClipItem> pinned = pinnedItems();
    if (n < 1 || n > std::min<qsizetype>(9, pinned.size()))
        return std::nullopt;
    const ClipItem item = pinned.at(n - 1);
    copy(item);
    return item;
}

} // namespace quorvelle
