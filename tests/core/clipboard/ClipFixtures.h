/*
 * Builds clips for tests, dated back from one fixed instant so that ages come out the same on
 * every run. The builders for a single kind go through one shared base builder, while the
 * modifiers take a clip by value and return the changed copy, so calls nest, as in
 * pinned(text(value, 5)).
 */
#pragma once

#include <PellandrineCore/clipboard/ClipItem.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QTimeZone>
#include <QtCore/QUuid>

#include <optional>

namespace clip_fixtures {

using pellandrine::ClipItem;
using pellandrine::ClipKind;

inline const QDateTime kNow(QDate(2026, 5, 1), QTime(12, 0, 0), QTimeZone::utc());

// A clip of `kind` holding `text`, captured `ageSeconds` before kNow, neither pinned nor collected;
// a file clip's paths are the lines of its text.
inline ClipItem clip(ClipKind kind, const std::optional<QString>& text, double ageSeconds = 0)
{
    ClipItem item;
    // A new random identifier on each call: two clips built from the same text still differ as
    // whole records.
    item.id = QUuid::createUuid();
    item.kind = kind;
    item.text = text;
    if (kind == ClipKind::file && text)
        item.filePaths = text->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // An age of 1.5 becomes -1500 ms, which is 11:59:58.500; what is left below a millisecond is
    // cut off.
    item.createdAt = kNow.addMSecs(qint64(-ageSeconds * 1000));
    return item;
}

inline ClipItem text(const QString& value, double ageSeconds = 0)
{
    return clip(ClipKind::text, value, ageSeconds);
}

inline ClipItem image(const QString& fileName, double ageSeconds = 0)
{
    ClipItem item = clip(ClipKind::image, std::nullopt, ageSeconds);
    item.imageFileName = fileName;
    return item;
}

inline ClipItem pinned(ClipItem item)
{
    item.isPinned = true;
    return item;
}

inline ClipItem collected(ClipItem item, const QUuid& collection)
{
    item.collectionIDs.insert(collection);
    return item;
}

inline QList<QUuid> ids(const QList<ClipItem>& clips)
{
    QList<QUuid> result;
    for (const ClipItem& item : clips)
        result.append(item.id);
    return result;
}

} // namespace clip_fixtures
