/*
 * Fills a platform's service slots with fakes, so application code can run in a test without a
 * real desktop behind it. The order of construction matters in places: the scheduler takes the
 * clock's address, the wake timers take the scheduler, and the weather setup uses the defaults, so
 * each of these must exist before it is used.
 */
#include "FakePlatform.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>

namespace testing_support {

FakePlatform::FakePlatform(const TempHome& home)
{
    // These paths keep a reference to `home`, which must therefore outlive the platform.
    platform.paths = std::make_unique<FakePaths>(home);
    platform.log = std::make_unique<FakeSystemLog>();
    platform.clock = std::make_unique<FakeClock>();
    platform.defaults = std::make_unique<FakeUserDefaults>();
    platform.displays = std::make_unique<FakeDisplays>();
    platform.loginItem = std::make_unique<FakeLoginItem>();
    platform.appIconSource = std::make_unique<FakeAppIconSource>();
    platform.installedApplications = std::make_unique<FakeInstalledApplications>();
    // Given the address of the clock created above, so clock and scheduler work together;
    // replacing the clock later would leave this pointer dangling.
    platform.scheduler = std::make_unique<FakeScheduler>(&clock());
    platform.wakeTimers = std::make_unique<FakeWakeTimers>(scheduler());
    platform.sounds = std::make_unique<FakeSystemSound>();
    platform.screens = std::make_unique<FakeScreenLayout>();
    platform.floatingWindows = std::make_unique<FakeFloatingWindows>();
    platform.pointerMotion = std::make_unique<FakePointerMotion>();
    platform.hotKeys = std::make_unique<FakeGlobalHotKeys>();
    platform.calendars = std::make_unique<FakeCalendarStore>();
    platform.screenTools = std::make_unique<FakeScreenTools>();
    platform.screenCapture = std::make_unique<FakeScreenCapture>();
    platform.pasteboard = std::make_unique<FakePasteboard>();
    // The weather services point at a loopback port where nothing listens, so no test that
    // launches the application reaches the network.
    pointWeatherServices(defaults(), QUrl(QStringLiteral("http://127.0.0.1:1")));
    // Zeroed after the weather setup, so a test that checks the count sees only what happened
    // after construction.
    defaults().persistCount = 0;
    platform.notifications = std::make_unique<FakeUserNotifications>();
    platform.workspace = std::make_unique<FakeWorkspace>();
    platform.fileReveal = std::make_unique<FakeFileReveal>();
    platform.systemCounters = std::make_unique<FakeSystemCounters>();
    // Shared ownership, unlike the services around it: whoever holds a copy of the pointer keeps
    // the readers alive even after the platform is gone.
    platform.systemReaders = std::make_shared<FakeSystemReaders>();
    platform.audio = std::make_unique<FakeAudioDevices>();
    platform.idleInhibitor = std::make_unique<FakeIdleInhibitor>();
    platform.mediaPlayers = std::make_unique<FakeMediaPlayers>();
    platform.translationEngine = std::make_unique<FakeTranslationEngine>();
    platform.languageModel = std::make_unique<FakeLanguageModel>();
    platform.languageRecognizer = std::make_unique<FakeLanguageRecognizer>();
}

} // namespace testing_support
