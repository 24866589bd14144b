#pragma once

#include <QtCore/QHash>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <functional>

namespace quorvelle {

class AIUsageModel;
class AgentsModel;
class AppModel;
class BatteryReader;
class Buddy;
class CalendarModel;
class DiskCleaner;
class PomodoroTimer;
class SystemMonitor;
class WaterTracker;

// What Buddy's notices follow and act through, handed over by the application: the models, each
// null where the application has none, the bar's tile frames and the question to Ask Buddy. All of
// it must outlive the notice center.
struct BuddyNoticeSources {
    AppModel& model;
    Buddy* buddy = nullptr;
    AgentsModel* agents = nullptr;
    AIUsageModel* aiUsage = nullptr;
    CalendarModel* calendar = nullptr;
    BatteryReader* battery = nullptr;
    SystemMonitor* system = nullptr;
    WaterTracker* water = nullptr;
    PomodoroTimer* pomodoro = nullptr;
    DiskCleaner* disk = nullptr;
    // Where each of the bar's tiles is drawn, by bar-entry identifier; the bar keeps it up to date.
    const QHash<QUuid, QRectF>& tileFrames;
    std::function<void(const QString& question)> askBuddy = [](const QString&) {};
};

} // namespace quorvelle
