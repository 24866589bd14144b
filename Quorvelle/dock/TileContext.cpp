#include "TileContext.h"

#include <PellandrineCore/dock/BarFit.h>

namespace quorvelle {

using pellandrine::DockWidget;

TileContext::TileContext(AppModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
}

QVariant TileContext::clipboardTextValue() const
{
    const auto text = clipboardText();
    return text ? QVariant(*text) : QVariant();
}

void TileContext::showToast(const QString& title, const QString& detail, const QString& symbol) const
{
    m_showToast(title, detail, symbol);
}

void TileContext::copyWithToast(const QString& text, const QString& symbol) const
{
    copyText(text);
    showToast(QStringLiteral("Copied"), text, symbol);
}

void TileContext::openClipboard() const
{
    m_openClipboard();
}

void TileContext::toggleAgents() const
{
    m_toggleAgents();
}

void TileContext::openAssistant() const
{
    m_openAssistant();
}

void TileContext::askBuddy(const QString& question) const
{
    m_askBuddy(question);
}

void TileContext::openBuddyInbox() const
{
    m_openBuddyInbox();
}

void TileContext::openTranslate(const QUuid& itemID) const
{
    m_openTranslate(itemID);
}

void TileContext::openTranslate(const QString& itemID) const
{
    const QUuid id(itemID);
    if (!id.isNull())
        openTranslate(id);
}

void TileContext::captureScreenNotes() const
{
    m_captureScreenNotes();
}

void TileContext::takeScreenshot() const
{
    m_takeScreenshot();
}

void TileContext::openSettings(DockWidget widget, const QUuid& itemID) const
{
    m_openSettings(widget, itemID);
}

void TileContext::openSettings(const QString& widget, const QString& itemID) const
{
    const auto kind = DockWidget::fromRawValue(widget);
    const QUuid id(itemID);
    if (kind && !id.isNull())
        openSettings(*kind, id);
}

bool TileContext::showBarMenu(const QString& itemID, const QRectF& tile) const
{
    return m_showBarMenu(QUuid(itemID), tile.toAlignedRect());
}

void TileContext::recordTileFrames(const QVariantMap& laidOut, double scale)
{
    QHash<QUuid, QRectF> frames;
    frames.reserve(laidOut.size());
    for (auto it = laidOut.cbegin(); it != laidOut.cend(); ++it) {
        const QUuid id(it.key());
        if (!id.isNull() && it.value().canConvert<QRectF>())
            frames.insert(id, pellandrine::BarFit::displayedFrame(it.value().toRectF(), scale));
    }
    m_tileFrames = frames;
}

} // namespace quorvelle
