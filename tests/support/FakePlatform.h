#pragma once

#include "FakeAppIconSource.h"
#include "FakeCalendarStore.h"
#include "FakeClock.h"
#include "FakeDisplays.h"
#include "FakeLoginItem.h"
#include "FakePaths.h"
#include "FakeSystemLog.h"
#include "FakeUserDefaults.h"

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
        platform.calendars = std::make_unique<FakeCalendarStore>();
    }

    FakeSystemLog& log() { return static_cast<FakeSystemLog&>(*platform.log); }
    FakeClock& clock() { return static_cast<FakeClock&>(*platform.clock); }
    FakeUserDefaults& defaults() { return static_cast<FakeUserDefaults&>(*platform.defaults); }
    FakeDisplays& displays() { return static_cast<FakeDisplays&>(*platform.displays); }
    FakeLoginItem& loginItem() { return static_cast<FakeLoginItem&>(*platform.loginItem); }
    FakeAppIconSource& appIconSource() { return static_cast<FakeAppIconSource&>(*platform.appIconSource); }
    FakeCalendarStore& calendars() { return static_cast<FakeCalendarStore&>(*platform.calendars); }

    quorvelle::Platform platform;
};

} // namespace testing_support
