/*
 * Turns clips into the short strings the clipboard shelf shows. The functions keep no state
 * between calls. pickSummary chooses by the clip's kind and hands a link to linkTitle and a file
 * clip's paths to shownFileNames. Text is cut in two ways: the summary counts characters as a
 * reader sees them, while a card counts lines and UTF-16 units.
 */
#include "ClipPreview.h"

#include <PellandrineCore/store/PathName.h>

#include <QtCore/QSet>
#include <QtCore/QTextBoundaryFinder>
#include <QtCore/QUrl>

#include <algorithm>
#include <cmath>
#include <PellandrineCore/time/DateNames.h>

namespace pellandrine {

namespace {

// The first `count` characters as a reader counts them (a letter with its accents, an emoji).
QString firstCharacters(const QString& text, int count, bool* cut)
{
    // Cutting by UTF-16 units could split an emoji or an accented letter. toNextBoundary gives -1
    // past the end, so a shorter or empty text comes back whole; one of exactly `count` characters
    // leaves the loop with `position` at its end, so `cut` is false too.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype position = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) {
            *cut = false;
            return text;
        }
        position = next;
        ++seen;
    }
    *cut = position < text.size();
    return text.left(position);
}

} // namespace

QString ClipPreview::pickSummary(const ClipItem& clip)
{
    const QString text = clip.text.value_or(QString()).trimmed();
    switch (clip.kind) {
    case ClipKind::text:
    case ClipKind::color: {
        // The text is already trimmed, so its first line is non-empty unless the whole text is
        // blank, which gives an empty summary.
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.isEmpty())
                continue;
            bool cut = false;
            const QString start = firstCharacters(line, summaryLength, &cut);
            return cut ? start + QStringLiteral("…") : start;
        }
        return QString();
    }
    case ClipKind::link:
        return linkTitle(text);
    case ClipKind::image:
        return QStringLiteral("Image");
    case ClipKind::file:
        return shownFileNames(clip.filePaths).join(QStringLiteral(", "));
    }
    return QString();
}

QString ClipPreview::cardText(const QString& text)
{
    // Each turn moves `end` just past one more line feed. Ten short lines stop after the eighth,
    // so the cut ends in a line feed and gets no "…"; a single line of 3000 units is cut at 2000
    // and gets one.
    qsizetype end = 0;
    for (int line = 0; line < cardLines && end < text.size(); ++line) {
        const qsizetype next = text.indexOf(QLatin1Char('\n'), end);
        if (next < 0 || next >= cardLength) {
            end = std::min<qsizetype>(next < 0 ? text.size() : next, cardLength);
            break;
        }
        end = next + 1;
    }
    end = std::min<qsizetype>(end, cardLength);
    if (end >= text.size())
        return text;
    QString cut = text.left(end);
    // A pair of UTF-16 halves is not split.
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    if (!cut.endsWith(QLatin1Char('\n')))
        cut += QChar(0x2026);
    return cut;
}

QString ClipPreview::linkTitle(const QString& text)
{
    // Strict, where ClipKind::classify parses tolerantly, so a clip of kind link may still show
    // its whole text here. So does a text without a host, such as "example.com/a", which parses as
    // a path.
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid()) {
        const QString host = url.host(QUrl::FullyEncoded);
        if (!host.isEmpty())
            return host;
    }
    return text;
}

std::optional<QString> ClipPreview::dayHeader(const QDateTime& createdAt, const std::optional<QDateTime>& previous,
    const QDateTime& now, const QLocale& locale, const QTimeZone& zone)
{
    // Calendar dates are compared, not elapsed hours: at 00:10 a clip from 23:50 is already
    // "Yesterday".
    const QDate day = createdAt.toTimeZone(zone).date();
    if (previous && previous->toTimeZone(zone).date() == day)
        return std::nullopt;
    const QDate today = now.toTimeZone(zone).date();
    if (day == today)
        return QStringLiteral("Today");
    if (day == today.addDays(-1))
        return QStringLiteral("Yesterday");
    // Weekday first, then month and day in the order the locale writes dates.
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    // A short format like "M/d/yy" gives "Mon, May 4", one like "dd/MM/yyyy" gives "Mon 4 May".
    const bool monthFirst = shortFormat.indexOf(QLatin1Char('M')) < shortFormat.indexOf(QLatin1Char('d'));
    return DateNames::english().toString(day, monthFirst ? QStringLiteral("ddd, MMM d") : QStringLiteral("ddd d MMM"));
}

QStringList ClipPreview::peekSources(const QList<ClipItem>& clips)
{
    QStringList sources;
    const qsizetype scanned = std::min<qsizetype>(clips.size(), peekScanned);
    // Twelve clips from one application give a single entry; three distinct ones end the scan
    // early.
    for (qsizetype i = 0; i < scanned && sources.size() < peekShown; ++i) {
        const auto& source = clips[i].sourceBundleID;
        if (source && !source->isEmpty() && !sources.contains(*source))
            sources.append(*source);
    }
    return sources;
}

QString ClipPreview::clearKindTitle(ClipKind kind)
{
    QString raw = kind.rawValue();
    if (!raw.isEmpty())
        raw[0] = raw[0].toUpper();
    return QStringLiteral("Clear All ") + raw + QStringLiteral("s");
}

} // namespace pellandrine
