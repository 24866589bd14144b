#include "ShelfPanelController.h"

#include "dock/kit/ModuleView.h"
#include "dock/ViewItem.h"

#include "dock/kit/ObserveRepeatedly.h"
#include "dock/kit/WindowFocus.h"
#include "dock/ToastController.h"
#include "clipboard/ClipboardModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "platform/Clock.h"
#include "platform/Displays.h"
#include "platform/Scheduler.h"
#include "platform/ScreenLayout.h"

#include <PellandrineCore/clipboard/ClipPreview.h>
#include <PellandrineCore/dock/ShelfGeometry.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

using pellandrine::ShelfGeometry;
using std::chrono::milliseconds;

ShelfPanelController::ShelfPanelController(const Services& services, ClipboardModel& clipboard,
    ClipboardPreferences& settings, ToastController& toast, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_clipboard(clipboard)
    , m_settings(settings)
    , m_toast(toast)
    , m_shelfClipboard(clipboard, services.screenTools, services.clock, services.scheduler)
    , m_presentation(services.scheduler)
    , m_panel(services.floatingWindows, FloatingWindows::Role::Shelf,
          QSize(int(ShelfGeometry::panelWidth),
              int(ShelfGeometry::minTopInset + ShelfGeometry::openSize.height() + ShelfGeometry::panelBelowShelf)),
          StackedWindow::shelfLevel)
    , m_sensor(services.floatingWindows)
{
    m_panel.setTitle(QStringLiteral("Quorvelle Clipboard"));
    // The shelf's keys are this controller's: the clip with the keyboard is its own to choose, and a
    // field given the keyboard at the opening would keep Escape and the arrows from the clips. So
    // in every window the panel makes.
    const auto takeKeys = [this](QQuickWindow& window) {
        WindowFocus::placesKeyboardItself(window);
        window.installEventFilter(this);
    };
    connect(&m_panel, &FloatingPanel::windowMade, this, takeKeys);
    if (QQuickWindow* window = m_panel.madeWindow())
        takeKeys(*window);
    m_presentation.onDismiss = [this] { hide(); };
    onPick = [this](const pellandrine::ClipItem& clip) { confirmPick(clip); };
    // The clips' ages move on while the shelf is shown, and no timer runs for them while it is not.
    connect(&m_presentation, &Presentation::isShownChanged, this,
        [this] { m_shelfClipboard.setShown(m_presentation.isShown()); });

    m_sensor.onEnter = [this] { hoverEntered(); };
    // Clicking into another window closes the shelf, whoever opened it.
    connect(&m_panel, &FloatingPanel::resignedKey, this, &ShelfPanelController::hide);
    connect(&services.displays, &Displays::changed, this, &ShelfPanelController::placeSensor);
    observeRepeatedly(this, { changeOf(&m_settings, &ClipboardPreferences::shelfOpensOnHoverChanged) }, [this] { syncSensor(); });
}

ShelfPanelController::~ShelfPanelController()
{
    // A view left half made (the application leaving within its first second) is finished rather
    // than dropped: dropping an incubation still going made the next change of the application's
    // palette crash in Qt's bindings.
    if (m_incubator && m_incubator->isLoading())
        m_incubator->forceCompletion();
    m_sensor.onEnter = [] {};
    if (QQuickWindow* window = m_panel.madeWindow())
        window->removeEventFilter(this);
}

std::unique_ptr<QQmlComponent> ShelfPanelController::viewComponent() const
{
    auto component = std::make_unique<QQmlComponent>(&m_services.engine);
    ModuleView { "Quorvelle.Clipboard", "ShelfView" }.load(*component);
    return component;
}

QVariantMap ShelfPanelController::viewProperties()
{
    return {
        { QStringLiteral("clipboard"), QVariant::fromValue(&m_shelfClipboard) },
        { QStringLiteral("presentation"), QVariant::fromValue(&m_presentation) },
        { QStringLiteral("metrics"), QVariant::fromValue(&m_metrics) },
    };
}

QQuickItem* ShelfPanelController::view()
{
    finishView();
    return m_view;
}

void ShelfPanelController::prepareView()
{
    if (m_viewBegun)
        return;
    if (!m_services.engine.incubationController()) {
        finishView();
        return;
    }
    m_viewBegun = true;
    m_viewComponent = viewComponent();
    if (!m_viewComponent->isReady()) {
        // Logs why not.
        adoptView(makeViewItem(*m_viewComponent, viewProperties()));
        return;
    }
    m_incubator = std::make_unique<ViewIncubator>([this](QQuickItem* item) { adoptView(item); });
    m_incubator->setInitialProperties(viewProperties());
    m_viewComponent->create(*m_incubator);
}

void ShelfPanelController::finishView()
{
    if (m_incubator && m_incubator->isLoading()) {
        m_incubator->forceCompletion();
        return;
    }
    if (m_viewBegun)
        return;
    m_viewBegun = true;
    const std::unique_ptr<QQmlComponent> component = viewComponent();
    adoptView(makeViewItem(*component, viewProperties()));
}

void ShelfPanelController::adoptView(QQuickItem* item)
{
    if (!item)
        return;
    m_panel.setContent(item);
    // Clicks pass through everything around the visible outline.
    m_panel.setInputItem(item->property("inputItem").value<QQuickItem*>());
    m_view = item;
    // Signals of the QML type, so connected by name.
    connect(item, SIGNAL(closeRequested()), this, SLOT(requestClose()));
    connect(item, SIGNAL(picked(QVariant)), this, SLOT(viewPicked(QVariant)));
    makeFirstCards();
}

void ShelfPanelController::viewPicked(const QVariant& clip)
{
    // The view has copied a clicked card, or a tool has made a clip; only the confirmation is left.
    if (const auto item = m_shelfClipboard.clip(clip.toMap().value(QStringLiteral("id")).toString()))
        onPick(*item);
}

void ShelfPanelController::pick(const pellandrine::ClipItem& clip)
{
    m_clipboard.setFocusedItemID(clip.id);
    m_clipboard.copy(clip);
    onPick(clip);
}

void ShelfPanelController::confirmPick(const pellandrine::ClipItem& clip)
{
    m_toast.show(QStringLiteral("Copied"), pellandrine::ClipPreview::pickSummary(clip),
        QStringLiteral("doc.on.clipboard.fill"), ShelfGeometry::toastAnchor(shelfRect()));
}

void ShelfPanelController::requestClose()
{
    hide();
}

void ShelfPanelController::makeFirstCards()
{
    // The strip's first cards, so that the first opening only draws them.
    QMetaObject::invokeMethod(m_view, "makeFirstCards");
}

void ShelfPanelController::show()
{
    if (m_panel.isVisible())
        return;
    finishView();
    const auto screen = ShelfGeometry::screenFor(m_services.screens.screens(), m_services.screens.pointer());
    if (!screen)
        return;
    const double inset = ShelfGeometry::topInset(*screen);
    m_metrics.setTopInset(inset);
    // Each opening starts with the whole history listed and nothing focused, with no field holding
    // the keyboard, so the first keys typed reach the shelf.
    m_clipboard.setQuery(QString());
    m_clipboard.setFocusedItemID(QUuid());
    leaveFields();
    const QRectF frame = ShelfGeometry::panelFrame(*screen, inset);
    m_panel.resize(frame.size().toSize());
    m_panel.setPosition(frame.topLeft());
}

void ShelfPanelController::hide()
{
    // A dwell still pending would open the shelf again under a pointer resting near the strip.
    ++m_dwellGeneration;
    m_dwellPending = false;
    stopLeaveCheck();
    m_presentation.dismiss(m_panel);
}

void ShelfPanelController::toggleByCommand()
{
    if (m_presentation.isShown()) {
        hide();
        return;
    }
    openByCommand();
}

void ShelfPanelController::openByCommand()
{
    show();
    // Opened on purpose: a leave check or dwell left from an earlier hover must not close or
    // reopen it.
    ++m_dwellGeneration;
    m_dwellPending = false;
    stopLeaveCheck();
    m_presentation.present(m_panel, true);
}

void ShelfPanelController::hoverEntered()
{
    if (m_presentation.isShown())
        return;
    show();
    m_presentation.peek(m_panel);
    startLeaveCheck();
    const int generation = ++m_dwellGeneration;
    m_dwellPending = true;
    m_services.scheduler.after(dwellDelay, this, [this, generation] {
        if (generation != m_dwellGeneration)
            return;
        m_dwellPending = false;
        dwell();
    });
}

void ShelfPanelController::dwell()
{
    if (m_presentation.isShown())
        return;
    const QRectF zone = ShelfGeometry::dwellZone(shelfRect(false), QRectF(m_sensorFrame));
    if (zone.contains(m_services.screens.pointer())) {
        show();
        m_presentation.present(m_panel, false);
    }
}

QRectF ShelfPanelController::shelfRect(bool open) const
{
    return ShelfGeometry::shelfRect(QRectF(m_panel.frame()), m_metrics.topInset(), open);
}

QRectF ShelfPanelController::shelfRect() const
{
    return shelfRect(m_presentation.isShown());
}

void ShelfPanelController::startLeaveCheck()
{
    m_outsideSince.reset();
    const int generation = ++m_leaveGeneration;
    m_leaveChecking = true;
    scheduleLeaveTick(generation);
}

void ShelfPanelController::stopLeaveCheck()
{
    ++m_leaveGeneration;
    m_leaveChecking = false;
    m_outsideSince.reset();
}

void ShelfPanelController::scheduleLeaveTick(int generation)
{
    m_services.scheduler.after(leaveCheckInterval, this, [this, generation] {
        if (generation != m_leaveGeneration)
            return;
        leaveTick();
        if (generation == m_leaveGeneration)
            scheduleLeaveTick(generation);
    });
}

void ShelfPanelController::leaveTick()
{
    const QRectF zone = ShelfGeometry::leaveZone(shelfRect(), QRectF(m_sensorFrame));
    const QDateTime now = m_services.clock.now();
    if (zone.contains(m_services.screens.pointer()))
        m_outsideSince.reset();
    else if (!m_outsideSince)
        m_outsideSince = now;
    else if (m_outsideSince->msecsTo(now) > leaveAfter.count())
        hide();
}

void ShelfPanelController::placeSensor()
{
    const auto screens = m_services.screens.screens();
    if (screens.isEmpty())
        return;
    m_sensorFrame = ShelfGeometry::sensorFrame(screens.first());
    m_sensor.setFrame(m_sensorFrame);
}

void ShelfPanelController::syncSensor()
{
    const bool active = m_settings.shelfOpensOnHover();
    m_sensor.setActive(active);
    if (active)
        m_sensor.orderIn();
    else
        m_sensor.orderOut();
    placeSensor();
}

bool ShelfPanelController::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_panel.madeWindow() || watched != m_panel.madeWindow() || !m_presentation.isShown())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel)
        return convertWheel(event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return handleKey(key->key(), key->modifiers(), key->nativeScanCode(), key->text());
    }
    return QObject::eventFilter(watched, event);
}

QQuickItem* ShelfPanelController::searchInput() const
{
    return m_view ? m_view->findChild<QQuickItem*>(QStringLiteral("searchInput")) : nullptr;
}

void ShelfPanelController::leaveFields()
{
    if (m_view)
        m_view->forceActiveFocus();
}

ShelfPanelController::KeyHolder ShelfPanelController::keyHolder() const
{
    QQuickWindow* window = m_panel.madeWindow();
    QQuickItem* focus = window ? window->activeFocusItem() : nullptr;
    // Whatever has the keyboard inside a popover (the snippet editor, the new collection's name)
    // is that popover's.
    for (QQuickItem* item = focus; item; item = item->parentItem())
        if (item->inherits("QQuickPopupItem"))
            return KeyHolder::otherField;
    if (!focus)
        return KeyHolder::shelf;
    if (!(focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit")))
        return focus->activeFocusOnTab() ? KeyHolder::control : KeyHolder::shelf;
    return focus == searchInput() ? KeyHolder::searchField : KeyHolder::otherField;
}

bool ShelfPanelController::handleKey(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode, const QString& text)
{
    switch (keyHolder()) {
    case KeyHolder::otherField:
        // Return makes a new line or adds the collection, Backspace and the arrows edit, and
        // Escape closes the popover: none of them may act on the clips behind it.
        return false;
    case KeyHolder::searchField:
        if (key == Qt::Key_Escape) {
            leaveFields();
            return true;
        }
        // The search field has no use for Return: it copies what the search found.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return handleShelfKey(key, modifiers, scanCode);
        return false;
    case KeyHolder::control:
        if (key == Qt::Key_Escape) {
            leaveFields();
            return true;
        }
        // Its own keys work it (Space, Return) or move along its row (the arrows, Tab); the
        // shelf's shortcuts with Ctrl still copy, and text typed still searches.
        if (modifiers & Qt::ControlModifier)
            return handleShelfKey(key, modifiers, scanCode);
        if (key != Qt::Key_Space && isTyping(modifiers, text)) {
            if (QQuickItem* input = searchInput())
                input->forceActiveFocus();
        }
        return false;
    case KeyHolder::shelf:
        break;
    }
    if (key == Qt::Key_Escape) {
        hide();
        return true;
    }
    if (handleShelfKey(key, modifiers, scanCode))
        return true;
    // What the shelf leaves goes to the search field: text typed, and the editing keys of a search
    // already typed.
    const bool typing = isTyping(modifiers, text);
    const bool editing = !m_clipboard.query().isEmpty()
        && (key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Left || key == Qt::Key_Right
            || key == Qt::Key_Home || key == Qt::Key_End);
    if (typing || editing)
        if (QQuickItem* input = searchInput())
            input->forceActiveFocus();
    return false;
}

bool ShelfPanelController::isTyping(Qt::KeyboardModifiers modifiers, const QString& text)
{
    return !text.isEmpty() && text.at(0).isPrint()
        && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool ShelfPanelController::handleShelfKey(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode)
{
    const bool control = modifiers & Qt::ControlModifier;
    const bool searchEmpty = m_clipboard.query().isEmpty();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        std::optional<pellandrine::ClipItem> clip = m_clipboard.focusedItem();
        if (!clip) {
            const QList<pellandrine::ClipItem> listed = m_clipboard.filteredItems();
            if (listed.isEmpty())
                return false;
            clip = listed.first();
        }
        pick(*clip);
        return true;
    }
    case Qt::Key_Backspace: {
        // While a search is typed, Backspace edits it; Ctrl+Backspace still deletes the clip.
        if (!control && !searchEmpty)
            return false;
        const auto clip = m_clipboard.focusedItem();
        if (!clip)
            return false;
        m_clipboard.deleteItems(QList<pellandrine::ClipItem> { *clip }, true);
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!searchEmpty)
            return false;
        m_clipboard.moveFocus(key == Qt::Key_Left ? -1 : 1);
        return true;
    default:
        break;
    }
    if (!control)
        return false;
    // The digit row by position: X keycodes 10 to 18 are the keys 1 to 9 on every layout.
    int digit = 0;
    if (scanCode >= 10 && scanCode <= 18)
        digit = int(scanCode) - 9;
    else if (scanCode == 0 && key >= Qt::Key_1 && key <= Qt::Key_9)
        digit = key - Qt::Key_0;
    if (digit == 0)
        return false;
    const QList<pellandrine::ClipItem> listed = m_clipboard.filteredItems();
    if (listed.size() < digit)
        return false;
    pick(listed[digit - 1]);
    return true;
}

bool ShelfPanelController::convertWheel(QEvent* event)
{
    auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint angle = wheel->angleDelta();
    const QPoint pixels = wheel->pixelDelta();
    if (angle.x() != 0 || pixels.x() != 0 || (angle.y() == 0 && pixels.y() == 0))
        return false;
    // The card strip only scrolls sideways: a plain mouse wheel moves it too.
    QWheelEvent sideways(wheel->position(), wheel->globalPosition(), QPoint(pixels.y(), 0), QPoint(angle.y(), 0),
        wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
        wheel->pointingDevice());
    QCoreApplication::sendEvent(&m_panel.window(), &sideways);
    return true;
}

} // namespace quorvelle
