#pragma once

#include "KeyPanel.h"
#include "Presentation.h"

#include <PellandrineCore/profiles/DockEdge.h>

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QVariantAnimation>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

class QQmlComponent;

namespace quorvelle {

class OnScreenOnly;
class Scheduler;
class ScreenLayout;

// One popover next to the bar (the widget gallery, the agents panel, the assistant, ...): a key
// panel whose content (and window) exists only while it is on screen, placed beside an anchor
// rectangle and kept inside the screen, and closed when it loses keyboard focus. Made once and only
// shown and hidden.
class DockPopoverController : public QObject {
    Q_OBJECT
public:
    static constexpr int moveDurationMs = 250;

    // `content` makes the popover's view; it receives `presentation` and `contentProperties` as its
    // initial properties, and may name the item it draws as `inputItem` so the rest of the panel lets
    // clicks through. The component must outlive the controller.
    DockPopoverController(FloatingWindows& platform, Scheduler& scheduler, const ScreenLayout& screens,
        QQmlComponent& content, const QVariantMap& contentProperties, QSize size, QObject* parent = nullptr);
    ~DockPopoverController() override;

    [[nodiscard]] Presentation& presentation() { return m_presentation; }
    [[nodiscard]] KeyPanel& panel() { return m_panel; }

    // Told true when show opened the popover, false when toggle or hide closed it.
    std::function<void(bool)> onVisibilityChange = [](bool) {};

    // Places and opens the popover beside `anchor` (screen coordinates), on the side of a bar at
    // `edge`; `centreX` moves it along a bottom bar, `size` resizes it. An open popover glides to its
    // new place instead of entering again.
    void show(const QRectF& anchor, pellandrine::DockEdge edge, bool makeKey,
        std::optional<double> centreX = std::nullopt, std::optional<QSize> size = std::nullopt);
    // Closes an open popover, opens a closed one.
    void toggle(const QRectF& anchor, pellandrine::DockEdge edge, bool makeKey);
    // Closes the popover if it is open.
    void hide();
    // Where the last show placed the popover, or where it is gliding to; its current frame before
    // any show.
    [[nodiscard]] QRectF targetFrame() const;
    // Run once, before the content is first made (loading the component's types then).
    void setPrepareContent(std::function<void()> prepare);

private:
    Presentation m_presentation;
    KeyPanel m_panel;
    const ScreenLayout& m_screens;
    OnScreenOnly* m_host = nullptr;
    QVariantAnimation m_move;
    std::optional<QPointF> m_target;
};

} // namespace quorvelle
