#pragma once

#include "FakeAppIconSource.h"
#include "FakeCalendarStore.h"
#include "FakeClock.h"
#include "FakeDisplays.h"
#include "FakeFloatingWindows.h"
#include "FakeGlobalHotKeys.h"
#include "FakeLoginItem.h"
#include "FakePasteboard.h"
#include "FakePaths.h"
#include "FakeScheduler.h"
#include "FakeScreenLayout.h"
#include "FakeScreenTools.h"
#include "FakeSystemCounters.h"
#include "FakeSystemLog.h"
#include "FakeUserDefaults.h"
#include "FakeWeatherServices.h"
#include "FakeUserNotifications.h"
#include "FakeWorkspace.h"

#include "platform/Platform.h"

namespace testing_support {

// A platform of fakes inside a TempHome, with typed handles to each fake.
struct FakePlatform {
    explicit FakePlatform(const TempHome& home)
    {
        platform.paths = std::make_unique<FakePaths>(home);
        platform.log = std::make_unique<FakeSystemLog>();
        platform.clock = std::make_unique<FakeClock>();
        platform.defaults = std::make_unique<FakeUserDefaults>();
        platform.displays = std::make_unique<FakeDisplays>();
        platform.loginItem = std::make_unique<FakeLoginItem>();
        platform.appIconSource = std::make_unique<FakeAppIconSource>();
        platform.scheduler = std::make_unique<FakeScheduler>(&clock());
        platform.screens = std::make_unique<FakeScreenLayout>();
        platform.floatingWindows = std::make_unique<FakeFloatingWindows>();
        platform.hotKeys = std::make_unique<FakeGlobalHotKeys>();
        platform.calendars = std::make_unique<FakeCalendarStore>();
        platform.screenTools = std::make_unique<FakeScreenTools>();
        platform.pasteboard = std::make_unique<FakePasteboard>();
        // The weather services point at a loopback port where nothing listens, so no test that
        // launches the application reaches the network.
        pointWeatherServices(defaults(), QUrl(QStringLiteral("http://127.0.0.1:1")));
        defaults().persistCount = 0;
        platform.notifications = std::make_unique<FakeUserNotifications>();
        platform.workspace = std::make_unique<FakeWorkspace>();
        platform.systemCounters = std::make_unique<FakeSystemCounters>();
    }

    FakeSystemLog& log() { return static_cast<FakeSystemLog&>(*platform.log); }
    FakeClock& clock() { return static_cast<FakeClock&>(*platform.clock); }
    FakeUserDefaults& defaults() { return static_cast<FakeUserDefaults&>(*platform.defaults); }
    FakeDisplays& displays() { return static_cast<FakeDisplays&>(*platform.displays); }
    FakeLoginItem& loginItem() { return static_cast<FakeLoginItem&>(*platform.loginItem); }
    FakeAppIconSource& appIconSource() { return static_cast<FakeAppIconSource&>(*platform.appIconSource); }
    FakeScheduler& scheduler() { return static_cast<FakeScheduler&>(*platform.scheduler); }
    FakeScreenLayout& screens() { return static_cast<FakeScreenLayout&>(*platform.screens); }
    FakeFloatingWindows& floatingWindows() { return static_cast<FakeFloatingWindows&>(*platform.floatingWindows); }
    FakeGlobalHotKeys& hotKeys() { return static_cast<FakeGlobalHotKeys&>(*platform.hotKeys); }
    FakeCalendarStore& calendars() { return static_cast<FakeCalendarStore&>(*platform.calendars); }
    FakeScreenTools& screenTools() { return static_cast<FakeScreenTools&>(*platform.screenTools); }
    FakePasteboard& pasteboard() { return static_cast<FakePasteboard&>(*platform.pasteboard); }
    FakeUserNotifications& notifications() { return static_cast<FakeUserNotifications&>(*platform.notifications); }
    FakeWorkspace& workspace() { return static_cast<FakeWorkspace&>(*platform.workspace); }
    FakeSystemCounters& systemCounters() { return static_cast<FakeSystemCounters&>(*platform.systemCounters); }

    quorvelle::Platform platform;
};

} // namespace testing_support
