#pragma once

#include "DockEntries.h"

#include <PellandrineCore/dock/DockLayout.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPointF>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// The bar's pointer state: the entry being dragged along the bar or off it, the entry gliding into
// the place it was dropped at, and the gap opened for a widget dragged over the bar from the
// gallery. The view reports pointer movements and drops; this decides what they mean and changes
// the active profile through the application model. Positions are those of the entries the bar
// draws: the rows of `entries` that have a frame.
class DockViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvelle::DockEntries* entries READ entries WRITE setEntries NOTIFY entriesChanged)
    // "bottom", "left" or "right".
    Q_PROPERTY(QString edge READ edge WRITE setEdge NOTIFY edgeChanged)
    Q_PROPERTY(QString dragID READ dragID NOTIFY dragStateChanged)
    Q_PROPERTY(QPointF dragTranslation READ dragTranslation NOTIFY dragStateChanged)
    Q_PROPERTY(bool isRemoving READ isRemoving NOTIFY dragStateChanged)
    Q_PROPERTY(QString settlingID READ settlingID NOTIFY settlingChanged)
    Q_PROPERTY(QPointF settlingOffset READ settlingOffset NOTIFY settlingChanged)
    // -1 while no widget hovers over the bar.
    Q_PROPERTY(int dropIndex READ dropIndex NOTIFY dropIndexChanged)
    // Each drawn entry's shift along the bar, by identifier.
    Q_PROPERTY(QVariantMap shifts READ shifts NOTIFY layoutChanged)
    Q_PROPERTY(double extraLength READ extraLength NOTIFY layoutChanged)
    // False while a reorder is committed: the entries stand in their new places at once.
    Q_PROPERTY(bool animatesLayout READ animatesLayout NOTIFY animatesLayoutChanged)
public:
    explicit DockViewState(QObject* parent = nullptr);

    [[nodiscard]] DockEntries* entries() const { return m_entries; }
    void setEntries(DockEntries* entries);
    [[nodiscard]] QString edge() const;
    void setEdge(const QString& edge);

    [[nodiscard]] QString dragID() const;
    [[nodiscard]] QPointF dragTranslation() const;
    [[nodiscard]] bool isRemoving() const { return m_drag && m_drag->isRemoving; }
    [[nodiscard]] const std::optional<pellandrine::DockLayout::DragState>& drag() const { return m_drag; }
    [[nodiscard]] QString settlingID() const;
    [[nodiscard]] QPointF settlingOffset() const { return m_settlingOffset; }
    [[nodiscard]] int dropIndex() const { return m_dropIndex.value_or(-1); }
    [[nodiscard]] QVariantMap shifts() const;
    [[nodiscard]] double extraLength() const;
    [[nodiscard]] bool animatesLayout() const { return m_animatesLayout; }

    // The frames of the drawn entries after a layout pass, by identifier, in the entries' own
    // coordinates (unscaled).
    Q_INVOKABLE void setFrames(const QVariantMap& frames);

    // The pointer, holding entry `itemID`, has moved `translation` since the drag began.
    Q_INVOKABLE void dragChanged(const QString& itemID, QPointF translation);
    // The pointer was released: the entry is removed, or moved to where it was dragged.
    Q_INVOKABLE void dragEnded();

    // A drag may hover over the bar only while there is a profile to add to and its text names a
    // widget kind; any other text opens no gap and cannot be dropped.
    Q_INVOKABLE bool validateDrop(const QString& text) const;
    // `payload` is the text the drag carried when it came in: what a drop adds when the text can
    // no longer be read at the drop (a program that has finished its drag answers nothing).
    Q_INVOKABLE void dropEntered(const QString& payload = {});
    // The pointer, carrying a widget, is at `position` in the entries' coordinates.
    Q_INVOKABLE void dropUpdated(QPointF position);
    Q_INVOKABLE void dropExited();
    // Adds the widget the dropped text names at the gap; true only then. Text that names no kind,
    // or a kind the profile already holds, is refused and changes nothing. Without a text, the
    // payload the drag came in with is taken.
    Q_INVOKABLE bool performDrop(const QString& text = {});

signals:
    void entriesChanged();
    void edgeChanged();
    void dragStateChanged();
    void settlingChanged();
    void dropIndexChanged();
    void layoutChanged();
    void animatesLayoutChanged();
    // The profile's order has just changed under a released entry; the view lays its entries out
    // now, before anything animates.
    void moveCommitted();

private:
    [[nodiscard]] pellandrine::DockLayout layout() const;
    [[nodiscard]] bool hasProfile() const;
    void finishMove(const pellandrine::DockLayout::DragState& drag);
    void setDrag(const std::optional<pellandrine::DockLayout::DragState>& drag);
    void setDropIndex(std::optional<int> index);
    void setAnimatesLayout(bool animates);

    QPointer<DockEntries> m_entries;
    pellandrine::DockEdge m_edge = pellandrine::DockEdge::bottom;
    QHash<QUuid, QRectF> m_frames;
    std::optional<pellandrine::DockLayout::DragState> m_drag;
    QUuid m_settlingID;
    QPointF m_settlingOffset;
    std::optional<int> m_dropIndex;
    // Set once a drop was performed, until the next drag enters: late position reports of the
    // finished drag must not open the gap again.
    bool m_dropCompleted = false;
    QString m_enteredPayload;
    bool m_animatesLayout = true;
};

} // namespace quorvelle
