/*
 * Passes the shelf views' questions to the core and turns its optional answers into plain values
 * for QML: an empty string for no day label, a grey for no colour.
 */
#include "ClipText.h"

#include "time/UserLocale.h"

#include <PellandrineCore/clipboard/ClipPreview.h>
#include <PellandrineCore/time/RelativeAge.h>
#include <PellandrineCore/profiles/HexColor.h>

namespace quorvelle {

using pellandrine::ClipPreview;

QString ClipText::linkTitle(const QString& text)
{
    return ClipPreview::linkTitle(text);
}

QStringList ClipText::filePaths(const QString& text)
{
    return ClipPreview::filePaths(text);
}

QStringList ClipText::fileNames(const QString& text)
{
    return ClipPreview::fileNames(text);
}

QString ClipText::relativeAge(const QDateTime& createdAt, const QDateTime& now)
{
    return pellandrine::relativeAge(createdAt, now);
}

QString ClipText::dayHeader(const QDateTime& createdAt, const QVariant& previous, const QDateTime& now)
{
    std::optional<QDateTime> before;
    // A variant can hold a QDateTime that is itself invalid, as for the first card, so both tests
    // are needed before `before` is set; otherwise the core is told there is no earlier clip.
    if (previous.canConvert<QDateTime>() && previous.toDateTime().isValid())
        before = previous.toDateTime();
    return ClipPreview::dayHeader(createdAt, before, now, UserLocale::time()).value_or(QString());
}

QColor ClipText::swatchColor(const QString& text)
{
    const auto color = pellandrine::colorFromHex(text);
    // Half of each channel, and opaque because the alpha left out defaults to 1.
    if (!color)
        return QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    return QColor(color->red, color->green, color->blue, color->opacity);
}

} // namespace quorvelle
