/*
 * Passes what the tiles ask to handlers the application installs: one callable for each of the
 * bar's services, and a table of named actions for the features. The overloads called from views
 * turn text into typed identifiers first. It also keeps the tiles' drawn frames, which the bar
 * view reports after layout.
 */
#include "TileContext.h"

#include "DockLog.h"

#include <PellandrineCore/dock/BarFit.h>

namespace quorvelle {

using pellandrine::DockWidget;

TileContext::TileContext(AppModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
}

void TileContext::showToast(const QString& title, const QString& detail, const QString& symbol) const
{
    m_showToast(title, detail, symbol);
}

void TileContext::openSettings(DockWidget widget, const QUuid& itemID) const
{
    m_openSettings(widget, itemID);
}

void TileContext::openSettings(const QString& widget, const QString& itemID) const
{
    const auto kind = DockWidget::fromRawValue(widget);
    const QUuid id(itemID);
    // Text that does not parse gives a null identifier, so both halves are checked before anything
    // is asked.
    if (kind && !id.isNull())
        openSettings(*kind, id);
}

bool TileContext::registerAction(const QString& name, Action action)
{
    if (!action) {
        qCWarning(lcDock).noquote() << "the bar action" << name << "was registered without a handler";
        return false;
    }
    if (m_actions.contains(name)) {
        qCWarning(lcDock).noquote() << "the bar action" << name << "is registered already; the first stays";
        return false;
    }
    m_actions.insert(name, std::move(action));
    return true;
}

bool TileContext::act(const QString& name, const QVariantList& arguments) const
{
    // A copy: the action may register others, which can move what the table holds.
    const Action action = m_actions.value(name);
    if (!action) {
        qCWarning(lcDock).noquote() << "no bar action is registered as" << name;
        return false;
    }
    action(arguments);
    return true;
}

bool TileContext::showBarMenu(const QString& itemID, const QRectF& tile) const
{
    // Empty text becomes the null identifier, which stands for the bar itself; the rectangle is
    // widened to whole units that contain the tile.
    return m_showBarMenu(QUuid(itemID), tile.toAlignedRect());
}

void TileContext::recordTileFrames(const QVariantMap& laidOut, double scale)
{
    // Built afresh, so tiles that have left the bar drop out; entries with an unreadable
    // identifier or no rectangle are skipped.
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
