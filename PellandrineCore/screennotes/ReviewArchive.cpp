/*
 * Writes an open review as compact JSON and reads it back under strict checks. Decoding has two
 * grades of fault: a wrong shape, id or number type rejects the whole file, while a figure off the
 * capture or an overlong note is pulled into range and the review is kept. Pages are read one by
 * one by a helper that also collects the descriptions of shortened notes. The current page is
 * resolved last, because it must name a page already read.
 */
#include "ReviewArchive.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pellandrine {

namespace {

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

// A value that is not a string, text that does not parse and the all-zero id are all refused:
// fromString answers bad text with the null id, so one test covers both.
std::optional<QUuid> idOf(const QJsonValue& value)
{
    const QUuid id = QUuid::fromString(value.toString());
    if (!value.isString() || id.isNull())
        return std::nullopt;
    return id;
}

// A missing key gives an undefined value, which is not a double, so absent and mistyped figures
// fail alike. The finite check keeps infinity and NaN out of the clamping below.
std::optional<double> numberOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

// Into 0...1; the figures are finite here.
double onCapture(double fraction)
{
    return std::clamp(fraction, 0.0, 1.0);
}

// A side's start and length held within 0...1 (a negative length runs back from the start); one
// within it already stays exactly as it was.
std::pair<double, double> onCapture(double start, double length)
{
    // Returned untouched because the path below computes the length as a difference, and rounding
    // there could alter a stored figure slightly on each load.
    if (start >= 0 && length >= 0 && start + length <= 1)
        return { start, length };
    // Both ends are clamped, then the length is taken from them. Start 0.5 with length -0.2 covers
    // 0.3 to 0.5; start 0.75 with length 0.5 becomes 0.75 and 0.25; start 1.5 with length 0.2
    // collapses to 1 with length 0.
    const double from = onCapture(std::min(start, start + length));
    const double to = onCapture(std::max(start, start + length));
    return { from, to - from };
}

// Any fault in a pin or highlight gives up the whole page, and decode then gives up the file. The
// list `held` must not be null, as it is written without a check.
std::optional<ReviewPage> pageOf(const QJsonValue& value, QStringList* held)
{
    const QJsonObject object = value.toObject();
    const std::optional<QUuid> id = idOf(object.value(QLatin1String("id")));
    const QJsonValue pins = object.value(QLatin1String("pins"));
    const QJsonValue highlights = object.value(QLatin1String("highlights"));
    // Both arrays are required even when empty, which is how encode writes a page without notes or
    // highlights.
    if (!value.isObject() || !id || !pins.isArray() || !highlights.isArray())
        return std::nullopt;
    ReviewPage page;
    page.id = *id;
    for (const QJsonValue& each : pins.toArray()) {
        const QJsonObject pin = each.toObject();
        const std::optional<QUuid> pinID = idOf(pin.value(QLatin1String("id")));
        const std::optional<double> x = numberOf(pin, "x");
        const std::optional<double> y = numberOf(pin, "y");
        const QJsonValue text = pin.value(QLatin1String("text"));
        if (!pinID || !x || !y || !text.isString())
            return std::nullopt;
        // Held to what the note's field takes: a longer text (only a file edited by hand holds
        // one) would take the field, and the start with it, minutes to lay out.
        QString kept = text.toString();
        if (kept.size() > ReviewPin::kMaxTextLength) {
            // The message is made before the cut, so it gives the original length.
            held->append(QStringLiteral("a note of %1 characters cut to %2").arg(kept.size()).arg(ReviewPin::kMaxTextLength));
            // The limit counts UTF-16 units, so the cut can fall between the two halves of a
            // surrogate pair; the leading half left at the end is then dropped, and the note ends
            // one unit shorter.
            kept.truncate(ReviewPin::kMaxTextLength);
            // Never half a character.
            if (kept.back().isHighSurrogate())
                kept.chop(1);
        }
        // On the capture: a spot far off it would make the canvas that shows it as large.
        page.pins.append({ *pinID, NormalizedPoint(onCapture(*x), onCapture(*y)), std::move(kept) });
    }
    for (const QJsonValue& each : highlights.toArray()) {
        const QJsonObject rect = each.toObject();
        const std::optional<double> x = numberOf(rect, "x");
        const std::optional<double> y = numberOf(rect, "y");
        const std::optional<double> width = numberOf(rect, "width");
        const std::optional<double> height = numberOf(rect, "height");
        if (!x || !y || !width || !height)
            return std::nullopt;
        // Within the capture, as a drag on it makes one.
        const auto [left, wide] = onCapture(*x, *width);
        const auto [top, tall] = onCapture(*y, *height);
        // The order here is left, top, width, height, unlike the order in which the pairs above
        // were computed.
        page.highlights.append({ left, top, wide, tall });
    }
    return page;
}

} // namespace

QString ReviewArchive::pictureName(const QUuid& page)
{
    return idText(page) + QStringLiteral(".png");
}

// Arrays keep the order of pages, pins and highlights, which matters because pins are numbered and
// highlights addressed by position.
QByteArray ReviewArchive::encode() const
{
    QJsonArray pages;
    for (const ReviewPage& page : review.pages) {
        QJsonArray pins;
        for (const ReviewPin& pin : page.pins)
            pins.append(QJsonObject { { QStringLiteral("id"), idText(pin.id) }, { QStringLiteral("x"), pin.point.x },
                { QStringLiteral("y"), pin.point.y }, { QStringLiteral("text"), pin.text } });
        QJsonArray highlights;
        for (const NormalizedRect& rect : page.highlights)
            highlights.append(QJsonObject { { QStringLiteral("x"), rect.x }, { QStringLiteral("y"), rect.y },
                { QStringLiteral("width"), rect.width }, { QStringLiteral("height"), rect.height } });
        pages.append(QJsonObject {
            { QStringLiteral("id"), idText(page.id) }, { QStringLiteral("pins"), pins }, { QStringLiteral("highlights"), highlights } });
    }
    // The time is stored in UTC with milliseconds, so it names the same moment if the time zone
    // changes between runs.
    QJsonObject root { { QStringLiteral("started"), started.toUTC().toString(Qt::ISODateWithMs) },
        { QStringLiteral("pages"), pages } };
    if (pageID)
        root.insert(QStringLiteral("page"), idText(*pageID));
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<ReviewArchive> ReviewArchive::decode(const QByteArray& bytes, QStringList* cut)
{
    // Collected locally and handed over only on success, so a rejected file leaves the caller's
    // list as it was.
    QStringList held;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue pages = root.value(QLatin1String("pages"));
    // A missing or mistyped "started" becomes an empty text here, which parses to an invalid time
    // and is refused below.
    const QDateTime started = QDateTime::fromString(root.value(QLatin1String("started")).toString(), Qt::ISODateWithMs);
    if (!pages.isArray() || !started.isValid())
        return std::nullopt;
    ReviewArchive archive;
    archive.started = started;
    for (const QJsonValue& each : pages.toArray()) {
        std::optional<ReviewPage> page = pageOf(each, &held);
        if (!page)
            return std::nullopt;
        archive.review.pages.append(std::move(*page));
    }
    // A missing or malformed "page" is tolerated, unlike a page's own id: pageID simply stays
    // empty, as it does when the id matches no page read above.
    if (const std::optional<QUuid> current = idOf(root.value(QLatin1String("page")))) {
        for (const ReviewPage& page : std::as_const(archive.review.pages))
            if (page.id == *current)
                archive.pageID = current;
    }
    // Replaces what the caller's list held, so it ends up empty when no note was shortened.
    if (cut)
        *cut = held;
    return archive;
}

} // namespace pellandrine
