#include "MenuContent.h"

#include "HotKey.h"
#include "dock/AppModel.h"

#include <PellandrineCore/profiles/DisplayContext.h>

#include <QtCore/QThread>
#include <QtGui/QActionGroup>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>

namespace quorvelle {

using pellandrine::Profile;

namespace {

// Menus read "&" as the mark of a keyboard mnemonic; a name shows as it is written.
QString literal(const QString& text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace

MenuContent::MenuContent(AppModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_menu(std::make_unique<QMenu>())
{
    m_active = m_menu->addAction(QString());
    m_active->setEnabled(false);
    m_displays = m_menu->addAction(QString());
    m_displays->setEnabled(false);
    m_menu->addSeparator();

    // One choice of all: the automatic one or one pinned profile, drawn as radio items.
    m_profileGroup = new QActionGroup(this);
    m_profileGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    m_auto = m_menu->addAction(QStringLiteral("Auto (by display)"));
    m_auto->setCheckable(true);
    m_profileGroup->addAction(m_auto);
    connect(m_auto, &QAction::triggered, this, [this] {
        m_model.setPinnedProfileID({});
        // The pin may not change (the line was already chosen), so redraw here.
        refresh();
    });
    m_afterProfiles = m_menu->addSeparator();

    // The global hot key that toggles the shelf, shown beside the command that opens it, written
    // as every other text writes it ("Alt+Super+V"): as the menu's own shortcut, Qt and the tray
    // would write it in their order of modifiers ("Super+Alt+V").
    addCommand(QStringLiteral("Clipboard Shelf\t") + kShelfHotKey.text(), &Actions::openShelf);
    m_agents = addCommand(QString(), &Actions::toggleAgents);
    addCommand(QStringLiteral("Customize Bar…"), &Actions::toggleCustomize);
    addCommand(QStringLiteral("Disk Doctor…"), &Actions::openDiskDoctor);
    addCommand(QStringLiteral("Welcome Guide…"), &Actions::toggleWelcome);
    addCommand(QStringLiteral("Check for Updates…"), &Actions::checkForUpdates);
    m_menu->addSeparator();
    addCommand(QStringLiteral("Settings…"), &Actions::openSettings)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    addCommand(QStringLiteral("Quit Quorvelle"), &Actions::quit)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    connect(&m_model, &AppModel::profilesChanged, this, &MenuContent::refresh);
    connect(&m_model, &AppModel::activeProfileChanged, this, &MenuContent::refresh);
    connect(&m_model, &AppModel::pinnedProfileIDChanged, this, &MenuContent::refresh);
    connect(&m_model, &AppModel::displaysChanged, this, &MenuContent::refresh);
    refresh();
}

MenuContent::~MenuContent() = default;

QAction* MenuContent::addCommand(const QString& text, std::function<void()> Actions::*action)
{
    QAction* command = m_menu->addAction(text);
    connect(command, &QAction::triggered, this, [this, action] {
        Q_ASSERT(QThread::currentThread() == thread());
        (actions.*action)();
    });
    return command;
}

void MenuContent::setWorkingCount(qint64 count)
{
    if (count == m_workingCount)
        return;
    m_workingCount = count;
    refresh();
}

void MenuContent::refresh()
{
    const std::optional<Profile> active = m_model.activeProfile();
    m_active->setText(QStringLiteral("Active: ") + (active ? literal(active->name) : QStringLiteral("None")));
    // The connected displays, not the trigger of the active profile.
    m_displays->setText(pellandrine::displayContextFor(m_model.displays()) == pellandrine::DisplayContext::external
                            ? QStringLiteral("External display connected")
                            : QStringLiteral("Built-in display only"));
    syncProfileChoices();
    m_agents->setText(QStringLiteral("AI Agents (%1 working)").arg(m_workingCount));
}

void MenuContent::syncProfileChoices()
{
    const QList<Profile>& profiles = m_model.profiles();
    // Lines are reused and only the surplus goes, later: the line being chosen may be among them.
    while (m_profileChoices.size() > profiles.size()) {
        QAction* surplus = m_profileChoices.takeLast();
        m_menu->removeAction(surplus);
        surplus->deleteLater();
    }
    while (m_profileChoices.size() < profiles.size()) {
        auto* choice = new QAction(m_menu.get());
        choice->setCheckable(true);
        m_profileGroup->addAction(choice);
        m_menu->insertAction(m_afterProfiles, choice);
        connect(choice, &QAction::triggered, this, [this, choice] {
            m_model.setPinnedProfileID(choice->data().toUuid());
            refresh();
        });
        m_profileChoices.append(choice);
    }
    const QUuid pinned = m_model.pinnedProfileID();
    bool pinShown = false;
    // Told apart by identifier: two profiles of one name are two choices, each pinning its own.
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        const bool isPinned = !pinned.isNull() && profiles[i].id == pinned;
        m_profileChoices[i]->setText(QStringLiteral("Pin ") + literal(profiles[i].name));
        m_profileChoices[i]->setData(profiles[i].id);
        m_profileChoices[i]->setChecked(isPinned);
        pinShown = pinShown || isPinned;
    }
    // A pin whose profile was deleted acts as no pin, and reads as the automatic choice.
    m_auto->setChecked(!pinShown);
}

} // namespace quorvelle
