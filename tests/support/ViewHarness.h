#pragma once

#include <QtCore/QSize>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtGui/QRegion>

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace quorvelle {
class DockPopoverController;
class Scheduler;
} // namespace quorvelle

namespace testing_support {

// Loads one QML view of the Quorvelle module offscreen with given properties, fails the test on any
// QML warning or error, and renders the view to build/screenshots/<name>.png for a person to look at.
//
// A view is built the way the application builds it, so a binding that depends on the order things
// are made in shows here too:
// - a window's or a panel's content (load, then render) as the controllers make it: created with its
//   properties, then put into the window;
// - a tile through the bar's own WidgetView and its Loader (loadTile), never the tile's type alone;
// - a tile's settings panel through WidgetSettingsView, as the popover shows it;
// - a popover's content through the bar's own popover (loadPopover): its on-screen-only host makes
//   the view when the popover opens, in the popover's window.
// A test that builds a piece apart from its real parent says why where it loads it.
class ViewHarness {
public:
    ViewHarness();
    ~ViewHarness();

    [[nodiscard]] QQmlEngine& engine();

    // Creates `typeName` from the Quorvelle module (or from inline QML when `typeName` contains
    // a "{") with the given initial properties. Nothing on failure; see messages().
    QQuickItem* load(const QString& typeName, const QVariantMap& properties = {});
    // The tile of the widget kind `widget` as the bar makes it: a WidgetView of that kind over
    // `context` (a WidgetContext), standing for a bar entry of its own, with `properties` added
    // (isPreview, isHorizontal, ...). The tile itself is the view's Loader's item.
    QQuickItem* loadTile(const QString& widget, QObject* context, const QVariantMap& properties = {});
    // The popover `view` as the bar makes and opens it: a BarPopover of that view with `properties`
    // (the bar's own; the popover adds its presentation), `size` large, opened beside a bar at the
    // foot of a screen, its presentation run by `scheduler` (a FakeScheduler moves it on).
    // `onVisibilityChange` is what the application does as the popover opens and closes, told before
    // the first opening, as the application sets it. The view is the content its host made on
    // opening, in the popover's window; nothing when none was made. The popover goes with the
    // harness, so whatever the properties hand it must outlive the harness.
    QQuickItem* loadPopover(const QString& view, const QVariantMap& properties, QSize size,
                            quorvelle::Scheduler& scheduler, std::function<void(bool)> onVisibilityChange = {});
    // The popover of the last loadPopover, to close, reopen or look into.
    [[nodiscard]] quorvelle::DockPopoverController* popover() const;
    // Where the window of the last loadPopover takes the pointer, in window coordinates: clicks
    // anywhere else go through to the windows below it. Empty before it is set.
    [[nodiscard]] QRegion popoverInputRegion() const;
    // Opens the popover of the last loadPopover again where it first opened, and returns its view
    // (a new one when the host had let the last one go).
    QQuickItem* showPopover();
    // Lays the item out in a window of `size` on `background`, lets it settle for `settleMs`, and
    // saves a PNG; a popover's view is laid out in the popover's own window, resized to `size`.
    // Returns the saved path, or an empty string when nothing could be rendered.
    QString render(QQuickItem* item, const QString& screenshotName, QSize size,
                   const QString& background = QStringLiteral("#1c1c1e"), int settleMs = 50);
    // Saves the window of the last render again, as it is now.
    QString grab(const QString& screenshotName);

    // Every warning and error since the harness was made. Any left when the harness goes fails the
    // test by itself.
    [[nodiscard]] const QStringList& messages() const;

    // Where a picture called `fileName` goes: the folder named by QUORVELLE_SCREENSHOT_DIR (set by
    // CTest), made when missing. Kept out of the compiled code so a clone in another folder builds
    // the same objects.
    [[nodiscard]] static QString screenshotPath(const QString& fileName);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace testing_support
