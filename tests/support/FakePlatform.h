#pragma once

#include "FakeAppIconSource.h"
#include "FakeAudioDevices.h"
#include "FakeCalendarStore.h"
#include "FakeClock.h"
#include "FakeDisplays.h"
#include "FakeFileReveal.h"
#include "FakeFloatingWindows.h"
#include "FakeInstalledApplications.h"
#include "FakeLanguageModel.h"
#include "FakeLanguageRecognizer.h"
#include "FakeGlobalHotKeys.h"
#include "FakeIdleInhibitor.h"
#include "FakeLoginItem.h"
#include "FakeMediaPlayers.h"
#include "FakePasteboard.h"
#include "FakePaths.h"
#include "FakePointerMotion.h"
#include "FakeScheduler.h"
#include "FakeScreenCapture.h"
#include "FakeScreenLayout.h"
#include "FakeScreenTools.h"
#include "FakeSystemCounters.h"
#include "FakeSystemLog.h"
#include "FakeSystemSound.h"
#include "FakeSystemReaders.h"
#include "FakeTranslationEngine.h"
#include "FakeUserDefaults.h"
#include "FakeWeatherServices.h"
#include "FakeUserNotifications.h"
#include "FakeWakeTimers.h"
#include "FakeWorkspace.h"
#include "TempHome.h"

#include "platform/Platform.h"

namespace testing_support {

// A platform of fakes inside a TempHome, with typed handles to each fake.
struct FakePlatform {
    // Explicit, so that a TempHome never turns into a whole platform by implicit conversion.
    explicit FakePlatform(const TempHome& home);

    // The pattern of the accessors below: the member is dereferenced at the call, so it must not
    // be null, and static_cast checks nothing at run time. Putting another implementation into the
    // member makes its accessor undefined behaviour.
    FakePaths& paths() { return static_cast<FakePaths&>(*platform.paths); }
    FakeSystemLog& log() { return static_cast<FakeSystemLog&>(*platform.log); }
    // Setting the clock's time by hand makes no scheduled task due, as FakeScheduler measures
    // waits by a time of its own.
    FakeClock& clock() { return static_cast<FakeClock&>(*platform.clock); }
    FakeUserDefaults& defaults() { return static_cast<FakeUserDefaults&>(*platform.defaults); }
    FakeDisplays& displays() { return static_cast<FakeDisplays&>(*platform.displays); }
    FakeLoginItem& loginItem() { return static_cast<FakeLoginItem&>(*platform.loginItem); }
    FakeAppIconSource& appIconSource() { return static_cast<FakeAppIconSource&>(*platform.appIconSource); }
    FakeInstalledApplications& installedApplications()
    {
        return static_cast<FakeInstalledApplications&>(*platform.installedApplications);
    }
    // Tasks run inside advance() or runPending(), on the thread that calls them.
    FakeScheduler& scheduler() { return static_cast<FakeScheduler&>(*platform.scheduler); }
    FakeWakeTimers& wakeTimers() { return static_cast<FakeWakeTimers&>(*platform.wakeTimers); }
    FakeSystemSound& sounds() { return static_cast<FakeSystemSound&>(*platform.sounds); }
    FakeScreenLayout& screens() { return static_cast<FakeScreenLayout&>(*platform.screens); }
    FakeFloatingWindows& floatingWindows() { return static_cast<FakeFloatingWindows&>(*platform.floatingWindows); }
    // Changing `overOwnWindow` sends no signal; call move() afterwards to have the code look
    // again.
    FakePointerMotion& pointerMotion() { return static_cast<FakePointerMotion&>(*platform.pointerMotion); }
    FakeGlobalHotKeys& hotKeys() { return static_cast<FakeGlobalHotKeys&>(*platform.hotKeys); }
    FakeCalendarStore& calendars() { return static_cast<FakeCalendarStore&>(*platform.calendars); }
    FakeScreenTools& screenTools() { return static_cast<FakeScreenTools&>(*platform.screenTools); }
    // A capture stays open until the test answers it through this handle.
    FakeScreenCapture& screenCapture() { return static_cast<FakeScreenCapture&>(*platform.screenCapture); }
    FakePasteboard& pasteboard() { return static_cast<FakePasteboard&>(*platform.pasteboard); }
    FakeUserNotifications& notifications() { return static_cast<FakeUserNotifications&>(*platform.notifications); }
    FakeWorkspace& workspace() { return static_cast<FakeWorkspace&>(*platform.workspace); }
    FakeFileReveal& fileReveal() { return static_cast<FakeFileReveal&>(*platform.fileReveal); }
    // After holdDiskReads(), a disk read blocks its thread until releaseDiskReads(), so release
    // from another thread than the one reading.
    FakeSystemCounters& systemCounters() { return static_cast<FakeSystemCounters&>(*platform.systemCounters); }
    FakeSystemReaders& systemReaders() { return static_cast<FakeSystemReaders&>(*platform.systemReaders); }
    FakeAudioDevices& audio() { return static_cast<FakeAudioDevices&>(*platform.audio); }
    FakeIdleInhibitor& idleInhibitor() { return static_cast<FakeIdleInhibitor&>(*platform.idleInhibitor); }
    FakeMediaPlayers& mediaPlayers() { return static_cast<FakeMediaPlayers&>(*platform.mediaPlayers); }
    FakeTranslationEngine& translationEngine()
    {
        return static_cast<FakeTranslationEngine&>(*platform.translationEngine);
    }
    FakeLanguageModel& languageModel() { return static_cast<FakeLanguageModel&>(*platform.languageModel); }
    FakeLanguageRecognizer& languageRecognizer()
    {
        return static_cast<FakeLanguageRecognizer&>(*platform.languageRecognizer);
    }

    // The accessors read this at every call and cache nothing.
    quorvelle::Platform platform;
};

} // namespace testing_support
