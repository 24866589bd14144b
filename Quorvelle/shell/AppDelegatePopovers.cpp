#include "AppDelegate.h"

#include "dock/kit/ModuleView.h"

#include "assistant/Assistant.h"
#include "calendar/WebLink.h"
#include "dock/AppModel.h"
#include "buddy/BuddyPreferences.h"
#include "dock/AppSettings.h"
#include "dock/BarPopover.h"
#include "dock/DockPanelController.h"
#include "dock/DockPopoverController.h"
#include "dock/ToastController.h"
#include "shell/WidgetContext.h"
#include "dock/WidgetGallery.h"
#include "dock/WidgetSettingsState.h"
#include "notices/BuddyNoticeCenter.h"
#include "notices/DiskFoundNote.h"
#include "notices/DockNoticeBar.h"
#include "notices/DockNoticePopover.h"
#include "platform/ClipboardAccess.h"
#include "platform/Platform.h"
#include "screennotes/ScreenNotesController.h"
#include "settings/SettingsState.h"
#include "settings/SettingsWindowController.h"
#include "translate/TranslatePanel.h"
#include "translate/TranslateState.h"
#include "welcome/WelcomeGuide.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

namespace quorvelle {

namespace {

// Every popover of the application is made in the one engine, over the same windows and screens.
BarPopover::Services appPopoverServices(Platform& platform, QQmlEngine& engine)
{
    return {engine, *platform.floatingWindows, *platform.scheduler, *platform.screens};
}

} // namespace

// The popovers at the bar: the start-up's steps that make them (Screen Notes among them) and the
// context's actions that open them, Buddy's bubble and inbox, and the one toggle they go through.

void AppDelegate::makePopovers(WidgetContext& context)
{
    const QPointer<AppDelegate> self(this);
    // The Buddy tab holds the addresses of the language model and of the translation service:
    // each opens there with its own address field in view and taking the keys.
    const auto openServiceSettings = [self](const char* field) {
        return [self, field] {
            if (self && self->m_settingsWindow)
                self->m_settingsWindow->openAt(QStringLiteral("buddy"), QLatin1String(field));
        };
    };
    //  6. the assistant, its popover and the context's ask-Buddy action;
    m_assistant = std::make_unique<Assistant>(
        context.model(), context.agents(), *context.buddy(),
        Assistant::Services{*m_platform.languageModel, *m_platform.clock,
                            openServiceSettings(SettingsWindowController::languageModelField),
                            [clipboard = QPointer<ClipboardModel>(m_clipboard.get())](const QString& text) {
                                if (clipboard)
                                    clipboard->copyText(text);
                            }});
    m_assistantPanel = std::make_unique<BarPopover>(
        appPopoverServices(m_platform, *m_engine), ModuleView { "Quorvelle.Assistant", "AssistantView" },
        QVariantMap{{QStringLiteral("assistant"), QVariant::fromValue(m_assistant.get())},
                    {QStringLiteral("buddy"), QVariant::fromValue(context.buddy())}},
        QSize(560, 420), QStringLiteral("Quorvelle Ask Buddy"));
    m_assistantPanel->controller().onVisibilityChange = [assistant = QPointer<Assistant>(m_assistant.get()),
                                                         buddy = QPointer<Buddy>(context.buddy())](bool visible) {
        if (buddy)
            buddy->setListening(visible);
        if (!assistant)
            return;
        if (visible)
            assistant->prepareForOpen();
        else
            assistant->panelClosed();
    };
    m_popovers.set(Panel::assistant, &m_assistantPanel->controller());
    // The question comes first; Buddy's notices ask this way too.
    context.registerAction(QStringLiteral("buddy.ask"), [self](const QVariantList& arguments) {
        if (!self || !self->m_assistant || !self->m_assistantPanel)
            return;
        if (!self->m_assistantPanel->controller().presentation().isShown())
            self->togglePanel(Panel::assistant);
        self->m_assistant->send(arguments.value(0).toString());
    });
    //  7. the widget-settings popover;
    m_widgetSettings = std::make_unique<WidgetSettingsState>();
    m_settingsPanel = std::make_unique<BarPopover>(
        appPopoverServices(m_platform, *m_engine), ModuleView { "Quorvelle.Dock", "WidgetSettingsView" },
        QVariantMap{{QStringLiteral("settingsState"), QVariant::fromValue(m_widgetSettings.get())},
                    {QStringLiteral("context"), QVariant::fromValue(&context)}},
        WidgetSettingsState::size(std::nullopt), QStringLiteral("Quorvelle Widget Settings"));
    m_popovers.set(Panel::settings, &m_settingsPanel->controller());
    //  8. the welcome popover;
    m_welcome = std::make_unique<WelcomeGuide>(WelcomeGuide::Services{
        *m_platform.defaults, *m_platform.notifications, *m_platform.screens, &ClipboardAccess::isAllowed,
        [self] { return self ? self->m_settings->dockEdge() : pellandrine::DockEdge::bottom; }});
    m_welcomePanel = std::make_unique<BarPopover>(
        appPopoverServices(m_platform, *m_engine), ModuleView { "Quorvelle.Welcome", "WelcomeView" },
        QVariantMap{{QStringLiteral("calendar"), QVariant::fromValue(context.calendar())},
                    {QStringLiteral("buddy"), QVariant::fromValue(context.buddy())},
                    {QStringLiteral("guide"), QVariant::fromValue(m_welcome.get())}},
        QSize(480, 500), QStringLiteral("Quorvelle Welcome"));
    m_popovers.set(Panel::welcome, &m_welcomePanel->controller());
    //  9. the context's widget-settings action;
    context.setOpenSettings([self](pellandrine::DockWidget widget, const QUuid& itemID) {
        // The disk tile has no settings card: its click opens Disk Doctor.
        if (widget == pellandrine::DockWidget::disk) {
            if (self)
                self->openDiskDoctor();
            return;
        }
        if (!self || !self->m_dock || !self->m_settingsPanel)
            return;
        DockPopoverController& popover = self->m_settingsPanel->controller();
        WidgetSettingsState& state = *self->m_widgetSettings;
        // Another tile of the same kind closes the settings rather than moving them.
        if (popover.presentation().isShown() && state.widget() == widget) {
            popover.hide();
            return;
        }
        self->m_popovers.closeForWidgetSettings();
        state.setWidget(widget);
        const QRectF bar = self->m_dock->barFrame();
        popover.show(bar, self->m_settings->dockEdge(), true, self->tileCentre(bar, itemID),
                     WidgetSettingsState::size(widget));
    });
    // 10. the translate popover and the context's translate action;
    m_translateState = std::make_unique<TranslateState>();
    m_translateModel = std::make_unique<TranslatePanel>(
        *m_translateState,
        TranslatePanel::Services{*m_platform.defaults, *m_platform.translationEngine, *m_platform.languageRecognizer,
                                 *m_platform.scheduler,
                                 [] { return QLocale::system().uiLanguages(); }, QLocale().name(),
                                 openServiceSettings(SettingsWindowController::translationServiceField)},
        [self](const QString& translation) {
            if (!self || !self->m_clipboard)
                return;
            self->m_clipboard->copyText(translation);
            self->m_toast->show(QStringLiteral("Copied the translation"), translation, QStringLiteral("translate"));
        });
    m_translatePanel = std::make_unique<BarPopover>(
        appPopoverServices(m_platform, *m_engine), ModuleView { "Quorvelle.Translate", "TranslateView" },
        QVariantMap{{QStringLiteral("panel"), QVariant::fromValue(m_translateModel.get())}}, QSize(480, 452),
        QStringLiteral("Quorvelle Translate"));
    m_translatePanel->controller().onVisibilityChange = [panel = QPointer<TranslatePanel>(m_translateModel.get())](
                                                            bool visible) {
        if (!visible && panel)
            panel->panelClosed();
    };
    m_popovers.set(Panel::translate, &m_translatePanel->controller());
    // The tile hands over its own bar entry, whose frame the popover stands over; an entry that
    // does not parse asks for nothing. The text is the clip on the clipboard now.
    context.registerAction(QStringLiteral("translate.toggle"), [self](const QVariantList& arguments) {
        const QUuid itemID = arguments.value(0).toUuid();
        if (itemID.isNull() || !self || !self->m_dock || !self->m_translatePanel)
            return;
        DockPopoverController& popover = self->m_translatePanel->controller();
        if (popover.presentation().isShown()) {
            popover.hide();
            return;
        }
        self->m_popovers.closeForTranslate();
        std::optional<QString> text;
        if (self->m_clipboard) {
            const QUuid current = self->m_clipboard->currentItemID();
            for (const pellandrine::ClipItem& clip : self->m_clipboard->library().items) {
                if (clip.id == current) {
                    text = self->m_clipboard->wholeText(clip);
                    break;
                }
            }
        }
        // Set before the popover shows: the panel takes it over when it appears.
        self->m_translateState->setText(text);
        const QRectF bar = self->m_dock->barFrame();
        popover.show(bar, self->m_settings->dockEdge(), true, self->tileCentre(bar, itemID), QSize(480, 452));
    });
    // 11. Screen Notes and the context's capture action;
    m_screenNotes = std::make_unique<ScreenNotesController>(
        ScreenNotesController::Services{*m_engine, *m_platform.screens, *m_platform.screenCapture,
                                        *m_platform.floatingWindows, *m_platform.scheduler, *m_platform.log,
                                        *m_platform.clock, *m_platform.pasteboard, *m_platform.paths,
                                        *m_platform.fileReveal},
        [toast = QPointer<ToastController>(m_toast.get())](const QString& title, const QString& detail,
                                                           const QString& symbol) {
            if (toast)
                toast->show(title, detail, symbol);
        });
    context.registerAction(QStringLiteral("screennotes.capture"),
                           [self, notes = QPointer<ScreenNotesController>(m_screenNotes.get())](const QVariantList&) {
        if (self && notes)
            notes->captureScreen();
    });
    // Where the desktop has no screenshot tool (X11 without a portal), the screenshot tile and the
    // shelf's button take the screen as Screen Notes does and put it on the clipboard.
    if (m_platform.screenTools)
        connect(m_platform.screenTools.get(), &ScreenTools::screenshotUnavailable, m_screenNotes.get(),
            &ScreenNotesController::captureToClipboard);
    // 12. the agents popover;
    m_agentsView = std::make_unique<QQmlComponent>(m_engine.get());
    m_agentsPanel = std::make_unique<DockPopoverController>(
        *m_platform.floatingWindows, *m_platform.scheduler, *m_platform.screens, *m_agentsView,
        QVariantMap{{QStringLiteral("agents"), QVariant::fromValue(m_agents.get())}}, QSize(620, 320));
    // Named as every window of ours is: a screen reader and the window list read this name.
    m_agentsPanel->panel().setTitle(QStringLiteral("Quorvelle AI Agents"));
    m_agentsPanel->setPrepareContent([view = m_agentsView.get()] {
        ModuleView { "Quorvelle.Agents", "AgentsPanelView" }.load(*view);
    });
    m_popovers.set(Panel::agents, m_agentsPanel.get());
    // 13. the gallery popover, with the bar's edit mode following it;
    m_gallery = std::make_unique<WidgetGallery>(*m_model);
    m_customizePanel = std::make_unique<BarPopover>(
        appPopoverServices(m_platform, *m_engine), ModuleView { "Quorvelle.Dock", "CustomizeView" },
        QVariantMap{{QStringLiteral("context"), QVariant::fromValue(&context)},
                    {QStringLiteral("gallery"), QVariant::fromValue(m_gallery.get())}},
        QSize(760, 480), QStringLiteral("Quorvelle Widgets"));
    m_customizePanel->controller().onVisibilityChange = [self](bool visible) {
        if (!self)
            return;
        self->m_model->setEditingDock(visible);
        // The bar stays out while the gallery is open, to drop widgets on.
        if (visible)
            self->revealBar();
    };
    m_popovers.set(Panel::customize, &m_customizePanel->controller());
}

void AppDelegate::makeNotices(WidgetContext& context, DockPanelController& dock)
{
    const QPointer<AppDelegate> self(this);
    // 16. Buddy's notices, whose bubble and inbox join the popovers; the inbox toggle of the
    //     context closes the application's popovers first;
    m_noticeCenter = std::make_unique<BuddyNoticeCenter>(
        context.noticeSources(), *m_settings, *m_buddyPreferences, std::make_unique<DockNoticeBar>(&dock),
        BuddyNoticeCenter::Services{*m_platform.clock, *m_platform.scheduler, *m_platform.defaults,
                                    *m_platform.workspace, [](const QUrl& url) { return WebLink().open(url); },
                                    m_platform.frontApplication.get()});
    m_bubblePanel = std::make_unique<BarPopover>(
        appPopoverServices(m_platform, *m_engine), ModuleView { "Quorvelle.Notices", "BuddyBubbleView" },
        QVariantMap{{QStringLiteral("center"), QVariant::fromValue(m_noticeCenter.get())}},
        BuddyNoticeCenter::bubbleSize, QStringLiteral("Quorvelle Buddy"));
    m_noticeCenter->setBubblePanel(std::make_unique<DockNoticePopover>(&m_bubblePanel->controller()));
    m_inboxPanel = std::make_unique<BarPopover>(
        appPopoverServices(m_platform, *m_engine), ModuleView { "Quorvelle.Notices", "BuddyInboxView" },
        QVariantMap{{QStringLiteral("center"), QVariant::fromValue(m_noticeCenter.get())}},
        BuddyNoticeCenter::inboxSize, QStringLiteral("Quorvelle Buddy's notes"));
    m_noticeCenter->setInboxPanel(std::make_unique<DockNoticePopover>(&m_inboxPanel->controller()));
    m_popovers.setNoticePanels(&m_bubblePanel->controller(), &m_inboxPanel->controller());
    m_noticeCenter->isOtherPanelOpen = [self] { return self && self->m_popovers.isOtherPanelOpen(); };
    m_diskFoundNote = std::make_unique<DiskFoundNote>(*m_noticeCenter);
    // Buddy's "Clean Up" on a disk notice opens Disk Doctor.
    m_noticeCenter->openDiskCleanup = [self] {
        if (self)
            self->openDiskDoctor();
    };
    context.registerAction(QStringLiteral("buddy.toggleInbox"), [self](const QVariantList&) {
        if (!self || !self->m_noticeCenter)
            return;
        self->m_popovers.closeForInbox();
        self->m_noticeCenter->toggleInbox();
    });
}

std::optional<double> AppDelegate::tileCentre(const QRectF& bar, const QUuid& itemID) const
{
    // Without a recorded frame the popover centres on the bar. The tiles sit 8 points in from the
    // bar's edge.
    if (!m_context)
        return std::nullopt;
    const auto frame = m_context->tileFrames().constFind(itemID);
    if (frame == m_context->tileFrames().cend())
        return std::nullopt;
    return bar.left() + 8 + frame->center().x();
}

void AppDelegate::togglePanel(Panel panel)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!m_dock)
        return;
    DockPopoverController* popover = m_popovers.get(panel);
    if (!popover)
        return;
    m_popovers.closeAllBut(panel);
    popover->toggle(m_dock->barFrame(), m_settings->dockEdge(), true);
}

} // namespace quorvelle
