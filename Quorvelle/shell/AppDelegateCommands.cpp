#include "AppDelegate.h"

#include "HotKey.h"
#include "StatusItem.h"
#include "clipboard/ClipboardModel.h"
#include "diskdoctor/DiskDoctorController.h"
#include "dock/AppModel.h"
#include "dock/AppSettings.h"
#include "dock/DockPanelController.h"
#include "dock/ToastController.h"
#include "settings/SettingsWindowController.h"
#include "shell/WidgetContext.h"
#include "platform/Platform.h"
#include "platform/ScreenLayout.h"

#include <PellandrineCore/dock/ScreenGeometry.h>
#include <PellandrineCore/shell/SchemeCommand.h>

#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtGui/QCursor>
#include <QtWidgets/QMenu>

namespace quorvelle {

using pellandrine::ScreenGeometry;
using pellandrine::SchemeCommand;

// What the user asks for from outside the bar: the hot keys and the links of the "pellandrine" scheme.

void AppDelegate::openDiskDoctor()
{
    if (m_diskDoctorWindow)
        m_diskDoctorWindow->open();
}

void AppDelegate::openSettings()
{
    if (m_settingsWindow)
        m_settingsWindow->open();
}

bool AppDelegate::showBarMenu(const QUuid& itemID, const QRect& tile)
{
    if (m_statusItem->isInTray() || !m_dock)
        return false;
    if (!m_barMenu)
        m_barMenu = std::make_unique<QMenu>();
    // The status menu's own lines, shared: they follow the models as they do there. Only the
    // menu's own line for an entry goes with clear().
    m_barMenu->clear();
    if (!itemID.isNull()) {
        const QPointer<DockPanelController> dock(m_dock.get());
        connect(m_barMenu->addAction(QStringLiteral("Remove from Bar")), &QAction::triggered, m_barMenu.get(),
                [dock, itemID] {
                    if (dock)
                        dock->entries().remove(itemID.toString());
                });
        m_barMenu->addSeparator();
    }
    m_barMenu->addActions(m_statusItem->content().menu().actions());
    // Opened by the keys, it belongs to the tile they are on, where a popover of the tile goes,
    // not wherever the pointer was left.
    const QPointF at = tile.isValid()
        ? ScreenGeometry::popoverOrigin(tile, m_settings->dockEdge(), m_barMenu->sizeHint(), std::nullopt,
                                        m_platform.screens->screens())
        : QPointF(QCursor::pos());
    m_barMenu->popup(at.toPoint());
    return true;
}

void AppDelegate::handleLaterStart(const QStringList& arguments)
{
    if (arguments.isEmpty())
        openSettings();
    else
        handleOpenURLs(arguments);
}

void AppDelegate::registerHotKeys(WidgetContext& context)
{
    constexpr quint8 ctrlAltSuper = KeyCombination::control | KeyCombination::alt | KeyCombination::super;
    std::vector<std::pair<KeyCombination, std::function<void()>>> keys;
    const QPointer<WidgetContext> weakContext(&context);
    const QPointer<AppDelegate> self(this);
    // Alt+Super+V toggles the clipboard shelf, as the context's clipboard action does.
    keys.emplace_back(kShelfHotKey, [weakContext] {
        if (weakContext)
            weakContext->act(QStringLiteral("clipboard.toggle"));
    });
    keys.emplace_back(KeyCombination { 'D', ctrlAltSuper }, [self] {
        if (self)
            self->toggleBarOpen();
    });
    keys.emplace_back(KeyCombination { 'N', ctrlAltSuper }, [weakContext] {
        if (weakContext)
            weakContext->act(QStringLiteral("screennotes.capture"));
    });
    for (int n = 1; n <= 9; ++n)
        keys.emplace_back(KeyCombination { char('0' + n), ctrlAltSuper }, [self, n] {
            if (self)
                self->copyPinnedClip(n);
        });
    // Registered together: one request to the desktop for all of them.
    for (std::unique_ptr<HotKey>& key : HotKey::makeAll(*m_platform.hotKeys, *m_platform.log, std::move(keys)))
        m_hotKeys.push_back(std::move(key));
}

void AppDelegate::copyPinnedClip(int n)
{
    if (!m_clipboard)
        return;
    const std::optional<pellandrine::ClipItem> clip = m_clipboard->copyPinned(n);
    if (!clip)
        return;
    m_toast->show(QStringLiteral("Copied pinned ") + QString::number(n), clip->text.value_or(QStringLiteral("Image")),
                  QStringLiteral("star.fill"));
}

void AppDelegate::handleOpenURLs(const QStringList& urls)
{
    Q_ASSERT(QThread::currentThread() == thread());
    for (const QString& url : urls) {
        const std::optional<SchemeCommand> command = SchemeCommand::parse(url);
        if (!command)
            continue;
        switch (command->kind) {
        case SchemeCommand::Kind::clipboard:
            // The same toggle as the clipboard tile's, which the shelf installs.
            if (m_context)
                m_context->act(QStringLiteral("clipboard.toggle"));
            break;
        case SchemeCommand::Kind::agents:
            togglePanel(Panel::agents);
            break;
        case SchemeCommand::Kind::customize:
            togglePanel(Panel::customize);
            break;
        case SchemeCommand::Kind::welcome:
            togglePanel(Panel::welcome);
            break;
        case SchemeCommand::Kind::assistant:
            revealBar();
            togglePanel(Panel::assistant);
            break;
        case SchemeCommand::Kind::settings:
            openSettings();
            break;
        case SchemeCommand::Kind::pin:
            // No match returns to the automatic choice by display.
            m_model->setPinnedProfileID(SchemeCommand::pinTarget(m_model->profiles(), command->name).value_or(QUuid()));
            break;
        }
    }
}

} // namespace quorvelle
