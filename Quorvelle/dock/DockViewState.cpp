#include "DockViewState.h"

#include "AppModel.h"
#include "DockEntries.h"

#include <PellandrineCore/dock/DockWidget.h>

#include <QtCore/QTimer>

namespace quorvelle {

using pellandrine::DockLayout;
using pellandrine::DockWidget;

DockViewState::DockViewState(QObject* parent)
    : QObject(parent)
{
}

void DockViewState::setEntries(DockEntries* entries)
{
    if (m_entries == entries)
        return;
    if (m_entries)
        disconnect(m_entries, nullptr, this, nullptr);
    m_entries = entries;
    if (m_entries) {
        // A changed list of entries closes any gap still open for a drop.
        const auto changed = [this] {
            setDropIndex(std::nullopt);
            emit layoutChanged();
        };
        connect(m_entries, &QAbstractItemModel::rowsInserted, this, changed);
        connect(m_entries, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(m_entries, &QAbstractItemModel::rowsMoved, this, changed);
        connect(m_entries, &QAbstractItemModel::modelReset, this, changed);
    }
    emit entriesChanged();
    emit layoutChanged();
}

QString DockViewState::edge() const
{
    return pellandrine::rawValue(m_edge);
}

void DockViewState::setEdge(const QString& edge)
{
    const pellandrine::DockEdge value = pellandrine::dockEdgeFromRawValue(edge);
    if (value == m_edge)
        return;
    m_edge = value;
    emit edgeChanged();
    emit layoutChanged();
}

QString DockViewState::dragID() const
{
    return m_drag ? m_drag->id.toString(QUuid::WithoutBraces) : QString();
}

QPointF DockViewState::dragTranslation() const
{
    return m_drag ? m_drag->translation : QPointF();
}

QString DockViewState::settlingID() const
{
    return m_settlingID.isNull() ? QString() : m_settlingID.toString(QUuid::WithoutBraces);
}

DockLayout DockViewState::layout() const
{
    // Positions count only the entries that are drawn: one that draws nothing (a kind whose tile
    // is not built, or a tile that chose to draw nothing) has no frame, no place on screen and so
    // no position, or every drag and drop after it would land one slot off. Before the first
    // layout pass no entry has a frame yet; then every entry counts, so a drop goes to the front.
    DockLayout layout;
    if (m_entries) {
        for (const pellandrine::DockItem& item : m_entries->items())
            if (m_frames.isEmpty() || m_frames.contains(item.id))
                layout.items.append(item.id);
    }
    layout.frames = m_frames;
    layout.isHorizontal = m_edge == pellandrine::DockEdge::bottom;
    layout.drag = m_drag;
    layout.dropIndex = m_dropIndex;
    return layout;
}

QVariantMap DockViewState::shifts() const
{
    const DockLayout current = layout();
    QVariantMap result;
    for (int i = 0; i < current.items.size(); ++i)
        result.insert(current.items[i].toString(QUuid::WithoutBraces), current.shift(current.items[i], i));
    return result;
}

double DockViewState::extraLength() const
{
    return layout().extraLength();
}

void DockViewState::setFrames(const QVariantMap& frames)
{
    QHash<QUuid, QRectF> parsed;
    for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
        const QUuid id(it.key());
        if (!id.isNull())
            parsed.insert(id, it.value().toRectF());
    }
    if (parsed == m_frames)
        return;
    m_frames = parsed;
    emit layoutChanged();
}

void DockViewState::setDrag(const std::optional<DockLayout::DragState>& drag)
{
    if (drag == m_drag)
        return;
    const bool layoutMoves = drag.has_value() != m_drag.has_value()
        || (drag && (drag->targetIndex != m_drag->targetIndex || drag->isRemoving != m_drag->isRemoving));
    m_drag = drag;
    emit dragStateChanged();
    if (layoutMoves)
        emit layoutChanged();
}

void DockViewState::setDropIndex(std::optional<int> index)
{
    if (index == m_dropIndex)
        return;
    m_dropIndex = index;
    emit dropIndexChanged();
    emit layoutChanged();
}

void DockViewState::setAnimatesLayout(bool animates)
{
    if (animates == m_animatesLayout)
        return;
    m_animatesLayout = animates;
    emit animatesLayoutChanged();
}

void DockViewState::dragChanged(const QString& itemID, QPointF translation)
{
    if (!m_entries)
        return;
    const DockLayout current = layout();
    DockLayout::DragState drag;
    if (m_drag) {
        drag = *m_drag;
    } else {
        const QUuid id(itemID);
        const int index = int(current.items.indexOf(id));
        if (id.isNull() || index < 0)
            return;
        drag = {id, index, {}, index, false};
    }
    setDrag(current.dragged(drag, translation, m_edge));
}

void DockViewState::dragEnded()
{
    if (!m_drag)
        return;
    const DockLayout::DragState drag = *m_drag;
    const auto profile = m_entries ? m_entries->model().activeProfile() : std::optional<pellandrine::Profile>();
    if (!profile) {
        setDrag(std::nullopt);
        return;
    }
    if (drag.isRemoving) {
        // Taken out while still drawn where it was let go, so its exit starts there.
        m_entries->model().removeItem(drag.id, profile->id);
        setDrag(std::nullopt);
        return;
    }
    finishMove(drag);
}

void DockViewState::finishMove(const DockLayout::DragState& drag)
{
    const DockLayout current = layout();
    const std::optional<QUuid> target = current.moveTarget(drag);
    const QPointF offset = current.settleOffset(drag);

    // One change without animation: the entry takes its new slot but is drawn where the pointer
    // let it go, and its neighbours stand in their new places at once.
    setAnimatesLayout(false);
    if (target)
        m_entries->model().moveItem(drag.id, *target, m_entries->model().activeProfile()->id);
    setDrag(std::nullopt);
    m_settlingID = drag.id;
    m_settlingOffset = offset;
    emit settlingChanged();
    emit moveCommitted();

    // Then, once that is drawn, the entry glides from the release point into its slot.
    QTimer::singleShot(0, this, [this] {
        m_settlingID = QUuid();
        m_settlingOffset = QPointF();
        setAnimatesLayout(true);
        emit settlingChanged();
    });
}

bool DockViewState::validateDrop(const QString& text) const
{
    // Refused while it hovers already when it would add nothing: the source learns it at once.
    const auto profile = m_entries ? m_entries->model().activeProfile() : std::optional<pellandrine::Profile>();
    const std::optional<DockWidget> widget = DockWidget::fromDragPayload(text);
    return profile && widget && !profile->containsWidget(widget->rawValue());
}

bool DockViewState::hasProfile() const
{
    return m_entries && m_entries->model().activeProfile().has_value();
}

void DockViewState::dropEntered(const QString& payload)
{
    m_dropCompleted = false;
    m_enteredPayload = payload;
}

void DockViewState::dropUpdated(QPointF position)
{
    if (m_dropCompleted || !hasProfile())
        return;
    const DockLayout current = layout();
    setDropIndex(current.dropIndexAt(current.isHorizontal ? position.x() : position.y()));
}

void DockViewState::dropExited()
{
    setDropIndex(std::nullopt);
}

bool DockViewState::performDrop(const QString& text)
{
    const auto profile = m_entries ? m_entries->model().activeProfile() : std::optional<pellandrine::Profile>();
    if (!profile)
        return false;
    m_dropCompleted = true;
    const std::optional<QUuid> before = layout().insertBefore();
    setDropIndex(std::nullopt);
    const std::optional<DockWidget> widget = DockWidget::fromDragPayload(text.isEmpty() ? m_enteredPayload : text);
    m_enteredPayload.clear();
    // Only a drop that adds something is accepted: a source that offered to move what it dragged
    // deletes its copy on acceptance, and a kind the bar already holds is not added again.
    if (!widget || profile->containsWidget(widget->rawValue()))
        return false;
    m_entries->model().addWidget(widget->rawValue(), profile->id, before.value_or(QUuid()));
    return true;
}

} // namespace quorvelle
