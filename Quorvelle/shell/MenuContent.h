#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;

namespace quorvelle {

class AppModel;

// The status item's menu: the active profile and the display situation, the profile picker, the
// features' commands, the settings and quit. Its lines follow the application model as it changes;
// the menu keeps no state of its own. A command whose feature is not there yet does nothing, and
// the menu closes as usual.
class MenuContent : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openShelf = [] {};
        std::function<void()> toggleAgents = [] {};
        std::function<void()> toggleCustomize = [] {};
        std::function<void()> openDiskDoctor = [] {};
        std::function<void()> toggleWelcome = [] {};
        std::function<void()> checkForUpdates = [] {};
        std::function<void()> openSettings = [] {};
        std::function<void()> quit = [] {};
    };

    explicit MenuContent(AppModel& model, QObject* parent = nullptr);
    ~MenuContent() override;

    [[nodiscard]] QMenu& menu() { return *m_menu; }
    // What the commands call; installed by the application, each doing nothing until then.
    Actions actions;

    // The number the agents command shows.
    void setWorkingCount(qint64 count);

private:
    void refresh();
    void syncProfileChoices();
    QAction* addCommand(const QString& text, std::function<void()> Actions::*action);

    AppModel& m_model;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_active = nullptr;
    QAction* m_displays = nullptr;
    QActionGroup* m_profileGroup = nullptr;
    QAction* m_auto = nullptr;
    QAction* m_afterProfiles = nullptr;
    QAction* m_agents = nullptr;
    QList<QAction*> m_profileChoices;
    qint64 m_workingCount = 0;
};

} // namespace quorvelle
