#include "support/FakeClock.h"
#include "support/FakeLanguageModel.h"
#include "support/FakeLanguageRecognizer.h"
#include "support/FakeMediaPlayers.h"
#include "support/FakeNoticeBar.h"
#include "support/FakePaths.h"
#include "support/FakePlatform.h"
#include "support/FakeScheduler.h"
#include "support/FakeScreenLayout.h"
#include "support/FakeSystemLog.h"
#include "support/FakeSystemSound.h"
#include "support/FakeTranslationEngine.h"
#include "support/FakeUserDefaults.h"
#include "support/FakeUserNotifications.h"
#include "support/FakeWakeTimers.h"
#include "support/FakeWebServer.h"
#include "support/FakeWorkspace.h"
#include "support/TempHome.h"
#include "support/TestSigningKey.h"

#include "agents/AgentsPreferences.h"
#include "buddy/BuddyPreferences.h"
#include "clipboard/ClipboardPreferences.h"
#include "clock/TimeTileSettings.h"
#include "dock/AppSettings.h"
#include "extras/AlarmClock.h"
#include "extras/BreakReminder.h"
#include "extras/ExtraModels.h"
#include "extras/ExtraSound.h"
#include "extras/TallyCounter.h"
#include "focus/PomodoroTimer.h"
#include "focus/WaterTracker.h"
#include "media/NowPlayingModel.h"
#include "notices/BuddyNoticeCenter.h"
#include "platform/linux/FileUserDefaults.h"
#include "settings/LanguageModelSettings.h"
#include "settings/SettingsState.h"
#include "settings/TranslationServiceSettings.h"
#include "shell/AppDelegate.h"
#include "system/HackerNewsModel.h"
#include "tools/CurrencyModel.h"
#include "tools/ToolSettings.h"
#include "translate/TranslatePanel.h"
#include "translate/TranslateState.h"
#include "updates/Updater.h"
#include "weather/WeatherModel.h"
#include "weather/WorldClockZones.h"
#include "welcome/WelcomeGuide.h"

#include <PellandrineCore/tools/LoremIpsum.h>

#include <QtCore/QMetaProperty>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>
#include <QtCore/QTimeZone>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

using namespace pellandrine;
using namespace quorvelle;
using namespace testing_support;

namespace {

// The composition root over the given domain, for the flag it keeps itself; the rest of its
// platform is fakes. The domain stays the caller's: the platform only borrows it.
struct Shell {
    Shell(UserDefaults& defaults, const TempHome& home)
        : fakes(home)
    {
        fakes.platform.defaults.reset(&defaults);
        delegate = std::make_unique<AppDelegate>(fakes.platform);
    }
    ~Shell()
    {
        delegate.reset();
        (void)fakes.platform.defaults.release();
    }
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    FakePlatform fakes;
    std::unique_ptr<AppDelegate> delegate;
};

void pointMissingWeatherServices(UserDefaults& defaults, const QUrl& service)
{
    using Services = WeatherModel::Services;
    for (const char* key : {Services::forecastKey, Services::geocodingKey, Services::airQualityKey})
        if (!defaults.contains(QLatin1String(key)))
            defaults.setString(QLatin1String(key), service.toString());
}

// The objects that keep settings in user defaults, over one domain, as the application makes
// them; the services they need besides are fakes, and the web services they would ask are a server
// of the test's own.
struct StoredSettingsOfEveryRoom {
    explicit StoredSettingsOfEveryRoom(UserDefaults& defaults)
        : defaults(defaults)
        , bar(defaults)
        , clipboard(defaults)
        , agents(defaults)
        , buddy(defaults)
        , window(defaults, bar)
        , tools(defaults)
        , assistant({defaults, languageModel})
        , translationService({defaults, engine})
        , extras({defaults, clock, scheduler, wakeTimers, sounds, paths, log, QTimeZone::utc()})
        // The weather services the domain names none of are pointed at the test's server before
        // the model asks them, so no test asks the public ones.
        , zones(defaults)
        , weather((pointMissingWeatherServices(defaults, server.url()), defaults), clock, scheduler,
                  QStringLiteral("weatherPlace"), WeatherModel::newYork())
        , updater({defaults, clock, scheduler, log, QStringLiteral("1.0"), QStringLiteral("/nowhere/quorvelle"),
                   home.path(QStringLiteral("downloads")), [this] { return signingKey.publicKey(); }, {}, {}})
        , translate(translation, {defaults, engine, recognizer, scheduler, [] { return QStringList(); },
                                  QStringLiteral("en_US"), [] {}},
                    [](const QString&) {})
        , pomodoro({defaults, clock, wakeTimers, notifications, sounds, QTimeZone::utc()})
        , water({defaults, clock, notifications, QTimeZone::utc()})
        , nowPlaying(players, defaults, scheduler, nullptr)
        , currency({paths, defaults, clock, scheduler, log, pool})
        , hackerNews({paths, defaults, clock, scheduler, log, pool})
        , welcome({defaults, notifications, screens, {}})
        , shell(defaults, home)
        , notices(BuddyNoticeSources{.model = shell.delegate->model(), .tileFrames = tileFrames},
                  bar, buddy, std::make_unique<FakeNoticeBar>(),
                  {clock, scheduler, defaults, workspace, {}, nullptr, QTimeZone::utc()})
    {
    }

    // The objects made of nothing but settings, each property a setting under its own name.
    [[nodiscard]] std::array<QObject*, 5> settingsOnly()
    {
        return {&bar, &clipboard, &agents, &buddy, extras.timeTiles()};
    }
    // The object that declares the property `name`; null when none does, or more than one.
    [[nodiscard]] QObject* owner(const char* name)
    {
        QObject* found = nullptr;
        for (QObject* object : std::initializer_list<QObject*>{
                 &bar, &clipboard, &agents, &buddy, &window, &tools, &assistant, &extras, extras.timeTiles(),
                 extras.tally(), &zones, &weather, &updater, &translate}) {
            if (object->metaObject()->indexOfProperty(name) < object->metaObject()->propertyOffset())
                continue;
            if (found)
                return nullptr;
            found = object;
        }
        return found;
    }

    UserDefaults& defaults;
    FakeClock clock;
    FakeScheduler scheduler{&clock};
    FakeWakeTimers wakeTimers{scheduler};
    FakeSystemSound sounds;
    TempHome home;
    FakePaths paths{home};
    FakeSystemLog log;
    FakeLanguageModel languageModel;
    FakeWebServer server;
    TestSigningKey signingKey;
    TranslateState translation;
    FakeTranslationEngine engine;
    FakeLanguageRecognizer recognizer;
    FakeUserNotifications notifications;
    FakeMediaPlayers players;
    QThreadPool pool;

    AppSettings bar;
    ClipboardPreferences clipboard;
    AgentsPreferences agents;
    BuddyPreferences buddy;
    SettingsState window;
    ToolSettings tools;
    LanguageModelSettings assistant;
    TranslationServiceSettings translationService;
    ExtraModels extras;
    WorldClockZones zones;
    WeatherModel weather;
    Updater updater;
    TranslatePanel translate;
    PomodoroTimer pomodoro;
    WaterTracker water;
    NowPlayingModel nowPlaying;
    CurrencyModel currency;
    HackerNewsModel hackerNews;
    FakeScreenLayout screens;
    FakeWorkspace workspace;
    const QHash<QUuid, QRectF> tileFrames;
    WelcomeGuide welcome;
    Shell shell;
    BuddyNoticeCenter notices;
};

using Rooms = StoredSettingsOfEveryRoom;

// One setting: its key, the property that reads it (the key's own name when null), what it reads
// as where the file has no such key, what it reads as from the file below, and what the file holds
// once the setting is assigned the value it read. A setting that no property reads or writes says
// how it is read or assigned; one the application only reads (`written` null) must keep its entry.
struct StoredSettingsRow {
    const char* key;
    const char* property;
    QVariant byDefault;
    QVariant read;
    QVariant written;
    std::function<QVariant(Rooms&)> get = nullptr;
    std::function<void(Rooms&, const QVariant&)> set = nullptr;

    [[nodiscard]] const char* name() const { return property ? property : key; }
    // Nothing shows some settings: their rows name no value read.
    [[nodiscard]] bool readable() const { return get || byDefault.isValid() || read.isValid(); }
};

// A defaults file as users have it, one entry for each setting; "clipboardLimit" and
// "passwordLength" hold a value of the wrong kind, "countdownDate" a whole number where any
// number is kept, "alarmSnooze" a number out of its range, "renderDesign" the empty text that
// something outside the application sets, "weatherGeocodingService" an address with no http(s)
// scheme, and the other weather services a mirror on the user's own machine, on a port where
// nothing listens.
constexpr char kStoredSettingsFile[] = R"({
    "buddyAdded": {"kind": "bool", "value": true},
    "buddySummaryDay": {"kind": "string", "value": "2026-12-01"},
    "updatesLastCheck": {"kind": "date", "value": "2026-12-01T08:30:00Z"},
    "welcomeDone": {"kind": "bool", "value": true},
    "agentNotifications": {"kind": "bool", "value": false},
    "agentsEnabled": {"kind": "bool", "value": false},
    "airQualityScale": {"kind": "string", "value": "eu"},
    "alarmHour": {"kind": "integer", "value": 6},
    "alarmMinute": {"kind": "integer", "value": 45},
    "alarmOn": {"kind": "bool", "value": true},
    "alarmSnooze": {"kind": "integer", "value": 0},
    "assistantEndpoint": {"kind": "string", "value": "http://127.0.0.1:11434/v1"},
    "assistantModel": {"kind": "string", "value": "llama3"},
    "barAlwaysVisible": {"kind": "bool", "value": true},
    "barPeeksForContext": {"kind": "bool", "value": false},
    "buddyCategories": {"kind": "stringList", "value": ["health", "agents"]},
    "buddyLevel": {"kind": "string", "value": "important"},
    "buddyOnlyUnfocusedAgents": {"kind": "bool", "value": false},
    "calculatorExpression": {"kind": "string", "value": "2+2"},
    "claudeBudgetTokens": {"kind": "double", "value": 1500000.9},
    "clipboardEnabled": {"kind": "bool", "value": false},
    "clipboardForgetSensitive": {"kind": "bool", "value": false},
    "clipboardLimit": {"kind": "string", "value": "50"},
    "clipboardMaxAgeDays": {"kind": "integer", "value": 30},
    "clipboardPreviewInBar": {"kind": "bool", "value": true},
    "colorConverter.mode": {"kind": "integer", "value": 2},
    "countdownDate": {"kind": "integer", "value": 800000000},
    "countdownTitle": {"kind": "string", "value": "Launch"},
    "currencyAmount": {"kind": "string", "value": "250"},
    "currencyFrom": {"kind": "string", "value": "GBP"},
    "currencyService": {"kind": "string", "value": "https://rates.example.org/v1/"},
    "currencyTo": {"kind": "string", "value": "JPY"},
    "dockEdge": {"kind": "string", "value": "left"},
    "eyeBreakInterval": {"kind": "integer", "value": 5},
    "eyeBreakOn": {"kind": "bool", "value": false},
    "folderWidgetPath": {"kind": "string", "value": "/home/ada/Downloads"},
    "gitStatusFolder": {"kind": "string", "value": "/home/ada/src/engine"},
    "hackerNewsService": {"kind": "string", "value": "https://hn-api.example.org"},
    "hackerNewsWebsite": {"kind": "string", "value": "https://hn.example.org"},
    "ignoredBundleIDs": {"kind": "stringList", "value": ["org.keepassxc.KeePassXC"]},
    "loremIndex": {"kind": "integer", "value": 6},
    "meetingZones": {"kind": "string", "value": "Europe/Berlin,Asia/Tokyo"},
    "nowPlayingConnected": {"kind": "bool", "value": true},
    "passwordLength": {"kind": "string", "value": "24"},
    "pomodoroBreak": {"kind": "integer", "value": 10},
    "pomodoroFocus": {"kind": "integer", "value": 50},
    "pomodoroLongBreak": {"kind": "integer", "value": 30},
    "pomodoroSessions": {"kind": "integer", "value": 3},
    "quietEndHour": {"kind": "integer", "value": 7},
    "quietHoursOn": {"kind": "bool", "value": false},
    "quietStartHour": {"kind": "integer", "value": 21},
    "renderDesign": {"kind": "string", "value": ""},
    "settingsTab": {"kind": "string", "value": "buddy"},
    "shelfOpensOnHover": {"kind": "bool", "value": false},
    "shortcutWidgetName": {"kind": "string", "value": "Backup"},
    "standUpInterval": {"kind": "integer", "value": 30},
    "standUpOn": {"kind": "bool", "value": false},
    "tallyCount": {"kind": "integer", "value": 12},
    "textTool.base64.mode": {"kind": "integer", "value": 1},
    "textTool.hash.mode": {"kind": "integer", "value": 3},
    "textTool.json.mode": {"kind": "integer", "value": 1},
    "textTool.textCase.mode": {"kind": "integer", "value": 4},
    "textTool.url.mode": {"kind": "integer", "value": 1},
    "translate.source": {"kind": "string", "value": "de"},
    "translate.target": {"kind": "string", "value": "fr"},
    "translationService": {"kind": "string", "value": "http://localhost:5000"},
    "unitCategory": {"kind": "string", "value": "mass"},
    "unitFrom": {"kind": "string", "value": "kg"},
    "unitTo": {"kind": "string", "value": "lb"},
    "unitValue": {"kind": "string", "value": "3.5"},
    "updateFeed": {"kind": "string", "value": "https://updates.example.org/appcast.xml"},
    "updatesCheckAutomatically": {"kind": "bool", "value": false},
    "waterGoal": {"kind": "integer", "value": 10},
    "waterInterval": {"kind": "integer", "value": 45},
    "waterReminders": {"kind": "bool", "value": false},
    "weatherAirQualityService": {"kind": "string", "value": "http://127.0.0.1:1"},
    "weatherFahrenheit": {"kind": "bool", "value": true},
    "weatherForecastService": {"kind": "string", "value": "http://127.0.0.1:1/"},
    "weatherGeocodingService": {"kind": "string", "value": "localhost:1"},
    "weatherPlace": {"kind": "data", "value": "eyJjb3VudHJ5IjoiUG9ydHVnYWwiLCJsYXRpdHVkZSI6MzguNzIyMywibG9uZ2l0dWRlIjotOS4xMzkzLCJuYW1lIjoiTGlzYm9uIn0="},
    "worldClockZones": {"kind": "stringList", "value": ["Europe/Paris", "Asia/Tokyo"]}
})";

// Equal and of the same type: QVariant finds 11 and 11.0 equal, but a property that changed its
// type changes what QML and the file get.
bool sameValue(const QVariant& value, const QVariant& expected)
{
    return value.metaType() == expected.metaType() && value == expected;
}

std::string shown(const QVariant& value)
{
    return (QString::fromLatin1(value.typeName()) + QLatin1Char(' ') + value.toString()).toStdString();
}

// A setting read and assigned through the property `property` of one object among several with
// properties of that name.
template <typename Object>
StoredSettingsRow propertyOf(const char* key, Object* (*object)(Rooms&), const char* property, QVariant byDefault,
                             QVariant read, QVariant written)
{
    return {key,
            property,
            std::move(byDefault),
            std::move(read),
            std::move(written),
            [object, property](Rooms& rooms) { return object(rooms)->property(property); },
            [object, property](Rooms& rooms, const QVariant& value) {
                EXPECT_TRUE(object(rooms)->setProperty(property, value));
            }};
}

AlarmClock* alarmOf(Rooms& rooms)
{
    return rooms.extras.alarm();
}
BreakReminder* eyeBreakOf(Rooms& rooms)
{
    return rooms.extras.eyeBreak();
}
BreakReminder* standUpOf(Rooms& rooms)
{
    return rooms.extras.standUp();
}
PomodoroTimer* pomodoroOf(Rooms& rooms)
{
    return &rooms.pomodoro;
}
WaterTracker* waterOf(Rooms& rooms)
{
    return &rooms.water;
}
CurrencyModel* currencyOf(Rooms& rooms)
{
    return &rooms.currency;
}
WeatherModel* weatherOf(Rooms& rooms)
{
    return &rooms.weather;
}

// A weather service's address as the model asks it. Where the domain names none, the rooms point
// it at the test's own server, which reads as "the test's server".
StoredSettingsRow weatherServiceRow(const char* key, QUrl (WeatherModel::Services::*address)() const, QVariant read)
{
    return {key, nullptr, "the test's server", std::move(read), QVariant(), [address](Rooms& rooms) {
                const QUrl url = (rooms.weather.services().*address)();
                return QVariant(url == rooms.server.url() ? QStringLiteral("the test's server") : url.toString());
            }};
}

// A tool's mode, read from and stored through the map the tiles use.
StoredSettingsRow modeRow(const char* key, qint64 stored)
{
    return {key,
            "storedModes",
            0,
            int(stored),
            stored,
            [key](Rooms& rooms) { return rooms.tools.storedModes().value(QString::fromLatin1(key)); },
            [key](Rooms& rooms, const QVariant& mode) {
                EXPECT_TRUE(rooms.tools.setStoredMode(QString::fromLatin1(key), mode.toInt()));
            }};
}

TEST(StoredSettingsTest, EverySettingKeepsItsKeyItsDefaultAndHowItIsStored)
{
    const QSet<BuddyCategory> everyCategory(allBuddyCategories.begin(), allBuddyCategories.end());
    const QStringList keepass{"org.keepassxc.KeePassXC"};
    const QStringList parisTokyo{"Europe/Paris", "Asia/Tokyo"};
    const StoredSettingsRow rows[] = {
        // What a launch remembers for the next: the welcome guide is done with, Buddy has joined
        // the bar, the day whose summary Buddy offered and when updates were last looked for. All
        // but the guide's are written only when the application moves them on, never to the
        // value read.
        {"welcomeDone", nullptr, false, true, true, [](Rooms& rooms) { return rooms.welcome.isDone(); },
         [](Rooms& rooms, const QVariant&) { rooms.welcome.getStarted(); }},
        {"buddyAdded", nullptr, false, true, QVariant(), [](Rooms& rooms) { return rooms.shell.delegate->buddyAdded(); }},
        {"buddySummaryDay", nullptr, "", "2026-12-01", QVariant(),
         [](Rooms& rooms) { return rooms.notices.engine().lastSummaryDay().value_or(QString()); }},
        {"updatesLastCheck", nullptr, QDateTime(), QDateTime(QDate(2026, 12, 1), QTime(8, 30), QTimeZone::utc()),
         QVariant(), [](Rooms& rooms) { return rooms.updater.lastCheck(); }},
        // The services' addresses, as their settings rows show and store them.
        {"assistantEndpoint", nullptr, "", "http://127.0.0.1:11434/v1", "http://127.0.0.1:11434/v1",
         [](Rooms& rooms) { return rooms.assistant.endpoint(); },
         [](Rooms& rooms, const QVariant& address) { rooms.assistant.editEndpoint(address.toString()); }},
        {"translationService", nullptr, "", "http://localhost:5000", "http://localhost:5000",
         [](Rooms& rooms) { return rooms.translationService.endpoint(); },
         [](Rooms& rooms, const QVariant& address) { rooms.translationService.editEndpoint(address.toString()); }},
        // Only the user's file points the web services elsewhere; what the models ask is the
        // address read, the public one where the entry is no whole http(s) address.
        {"currencyService", nullptr, "https://api.frankfurter.app/latest", "https://rates.example.org/v1/latest",
         QVariant(), [](Rooms& rooms) { return QVariant(rooms.currency.serviceURL().toString()); }},
        {"hackerNewsService", nullptr, HackerNewsStory::publicAPI, "https://hn-api.example.org", QVariant(),
         [](Rooms& rooms) { return QVariant(rooms.hackerNews.api().toString()); }},
        {"hackerNewsWebsite", nullptr, HackerNewsStory::publicWebsite, "https://hn.example.org", QVariant(),
         [](Rooms& rooms) { return QVariant(rooms.hackerNews.website().toString()); }},
        weatherServiceRow("weatherForecastService", &WeatherModel::Services::forecast, "http://127.0.0.1:1/"),
        weatherServiceRow("weatherGeocodingService", &WeatherModel::Services::geocoding,
                          "https://geocoding-api.open-meteo.com"),
        weatherServiceRow("weatherAirQualityService", &WeatherModel::Services::airQuality, "http://127.0.0.1:1"),
        {"dockEdge", nullptr, QVariant::fromValue(DockEdge::bottom), QVariant::fromValue(DockEdge::left), "left"},
        {"barAlwaysVisible", nullptr, false, true, true},
        {"barPeeksForContext", nullptr, true, false, false},
        {"shelfOpensOnHover", nullptr, true, false, false},
        {"clipboardPreviewInBar", nullptr, false, true, true},
        {"clipboardEnabled", nullptr, true, false, false},
        {"clipboardLimit", nullptr, qint64(300), qint64(300), qint64(300)},
        {"clipboardMaxAgeDays", nullptr, qint64(0), qint64(30), qint64(30)},
        {"clipboardForgetSensitive", nullptr, true, false, false},
        {"ignoredBundleIDs", nullptr, ClipboardPreferences::defaultIgnoredBundleIDs(), keepass, keepass},
        {"agentsEnabled", nullptr, true, false, false},
        {"agentNotifications", nullptr, true, false, false},
        {"buddyLevel", nullptr, QVariant::fromValue(BuddyLevel::all), QVariant::fromValue(BuddyLevel::important),
         "important"},
        {"buddyCategories", nullptr, QVariant::fromValue(everyCategory),
         QVariant::fromValue(QSet<BuddyCategory>{BuddyCategory::agents, BuddyCategory::health}),
         QStringList{"agents", "health"}},
        {"quietHoursOn", nullptr, true, false, false},
        {"quietStartHour", nullptr, qint64(22), qint64(21), qint64(21)},
        {"quietEndHour", nullptr, qint64(8), qint64(7), qint64(7)},
        {"claudeBudgetTokens", nullptr, qint64(0), qint64(1500000), qint64(1500000)},
        {"buddyOnlyUnfocusedAgents", nullptr, true, false, false},
        {"countdownTitle", nullptr, "New Year", "Launch", "Launch"},
        {"countdownDate", nullptr, 0.0, 800000000.0, 800000000.0},
        {"meetingZones", nullptr, "", "Europe/Berlin,Asia/Tokyo", "Europe/Berlin,Asia/Tokyo"},
        // Counted down by one step rather than assigned.
        {"tallyCount", "count", qint64(0), qint64(12), qint64(11), nullptr,
         [](Rooms& rooms, const QVariant&) { rooms.extras.tally()->minusOne(); }},
        {"shortcutWidgetName", nullptr, "", "Backup", "Backup"},
        {"folderWidgetPath", nullptr, "", "/home/ada/Downloads", "/home/ada/Downloads"},
        {"settingsTab", "tab", "general", "buddy", "buddy"},
        {"assistantModel", "model", "", "llama3", "llama3", nullptr,
         [](Rooms& rooms, const QVariant& model) { rooms.assistant.editModel(model.toString()); }},
        {"calculatorExpression", nullptr, "", "2+2", "2+2"},
        {"unitValue", nullptr, "1", "3.5", "3.5"},
        {"unitCategory", nullptr, "length", "mass", "mass"},
        {"unitFrom", nullptr, "mi", "kg", "kg"},
        {"unitTo", nullptr, "km", "lb", "lb"},
        {"currencyAmount", nullptr, "100", "250", "250"},
        {"passwordLength", nullptr, 20, 20, qint64(20)},
        {"gitStatusFolder", nullptr, QVariant(), "/home/ada/src/engine", "/home/ada/src/engine", nullptr,
         [](Rooms& rooms, const QVariant& folder) { rooms.tools.setGitStatusFolder(folder.toString()); }},
        modeRow("textTool.json.mode", 1),
        modeRow("textTool.base64.mode", 1),
        modeRow("textTool.hash.mode", 3),
        modeRow("textTool.textCase.mode", 4),
        modeRow("textTool.url.mode", 1),
        modeRow("colorConverter.mode", 2),
        // Nothing shows which paragraph comes next: taking one moves it on from where the file
        // left it.
        {"loremIndex", nullptr, QVariant(), QVariant(), qint64(7), nullptr,
         [](Rooms& rooms, const QVariant&) {
             EXPECT_EQ(rooms.tools.takeLoremParagraph(), pellandrine::LoremIpsum::paragraph(6 & 3));
         }},
        {"weatherFahrenheit", "usesFahrenheit", false, true, true},
        {"worldClockZones", "identifiers", WorldClockCity::defaultIdentifiers(), parisTokyo, parisTokyo},
        {"airQualityScale", nullptr, "us", "eu", "eu"},
        // Only the user's file sets where updates come from; with the key that ships, an address
        // there is what makes updates configured.
        {"updateFeed", "isConfigured", false, true, QVariant()},
        {"updatesCheckAutomatically", "automaticallyChecksForUpdates", true, false, false},
        {"translate.source", "source", "auto", "de", "de", nullptr,
         [](Rooms& rooms, const QVariant& language) { rooms.translate.chooseSource(language.toString()); }},
        {"translate.target", "storedTarget", "", "fr", "fr", nullptr,
         [](Rooms& rooms, const QVariant& language) { rooms.translate.chooseTarget(language.toString()); }},
        propertyOf("alarmOn", alarmOf, "isOn", false, true, true),
        propertyOf("alarmHour", alarmOf, "hour", 7, 6, qint64(6)),
        propertyOf("alarmMinute", alarmOf, "minute", 30, 45, qint64(45)),
        // Out of its range, so the default until one is chosen.
        propertyOf("alarmSnooze", alarmOf, "snoozeMinutes", 10, 10, qint64(10)),
        propertyOf("eyeBreakOn", eyeBreakOf, "isOn", true, false, false),
        // The eye break's interval is fixed, whatever is stored.
        propertyOf("eyeBreakInterval", eyeBreakOf, "intervalMinutes", qint64(20), qint64(20), qint64(20)),
        propertyOf("standUpOn", standUpOf, "isOn", true, false, false),
        propertyOf("standUpInterval", standUpOf, "intervalMinutes", qint64(45), qint64(30), qint64(30)),
        // Set from outside only: any text silences the extras' sounds.
        {"renderDesign", "isSilenced", false, true, QVariant(),
         [](Rooms& rooms) { return QVariant(ExtraSound(rooms.defaults, rooms.sounds).isSilenced()); }},
        propertyOf("pomodoroFocus", pomodoroOf, "focusMinutes", qint64(25), qint64(50), qint64(50)),
        propertyOf("pomodoroBreak", pomodoroOf, "breakMinutes", qint64(5), qint64(10), qint64(10)),
        propertyOf("pomodoroLongBreak", pomodoroOf, "longBreakMinutes", qint64(15), qint64(30), qint64(30)),
        propertyOf("pomodoroSessions", pomodoroOf, "sessionsUntilLongBreak", qint64(4), qint64(3), qint64(3)),
        propertyOf("waterGoal", waterOf, "goal", qint64(8), qint64(10), qint64(10)),
        propertyOf("waterInterval", waterOf, "intervalMinutes", qint64(30), qint64(45), qint64(45)),
        propertyOf("waterReminders", waterOf, "remindersOn", true, false, false),
        // Connecting is the only way to set it.
        {"nowPlayingConnected", "state", "notConnected", "notRunning", true,
         [](Rooms& rooms) { return rooms.nowPlaying.property("state"); },
         [](Rooms& rooms, const QVariant&) { rooms.nowPlaying.connectPlayers(); }},
        propertyOf("currencyFrom", currencyOf, "from", "USD", "GBP", "GBP"),
        propertyOf("currencyTo", currencyOf, "to", "EUR", "JPY", "JPY"),
        propertyOf("weatherPlace", weatherOf, "place", WeatherModel::placeMap(WeatherModel::newYork()),
                   WeatherModel::placeMap({QStringLiteral("Lisbon"), QStringLiteral("Portugal"), 38.7223, -9.1393}),
                   QByteArray(R"({"country":"Portugal","latitude":38.7223,"longitude":-9.1393,"name":"Lisbon"})")),
    };
    const auto read = [](Rooms& rooms, const StoredSettingsRow& row) -> std::optional<QVariant> {
        if (row.get)
            return row.get(rooms);
        if (!row.readable())
            return std::nullopt;
        QObject* owner = rooms.owner(row.name());
        if (!owner) {
            ADD_FAILURE() << row.key << ": no one object has the property " << row.name();
            return std::nullopt;
        }
        return owner->property(row.name());
    };
    TempHome home;
    FakeSystemLog log;

    // The table holds every setting of the objects made of nothing else, and each reads its
    // default where nothing is stored.
    FileUserDefaults none(home.path(".config/Pellandrine/none.json"), log);
    Rooms fresh(none);
    QSet<QString> declared;
    for (QObject* settings : fresh.settingsOnly())
        for (int i = settings->metaObject()->propertyOffset(); i < settings->metaObject()->propertyCount(); ++i)
            declared.insert(QString::fromLatin1(settings->metaObject()->property(i).name()));
    QSet<QString> listed;
    for (const StoredSettingsRow& row : rows) {
        listed.insert(QString::fromLatin1(row.name()));
        if (const auto value = read(fresh, row)) {
            EXPECT_TRUE(sameValue(*value, row.byDefault)) << row.key << ": " << shown(*value);
        }
    }
    EXPECT_TRUE(listed.contains(declared)) << "a setting is missing from the table";

    // The file's values are read under their keys; those of the wrong kind read as the default.
    const QString path = home.write(".config/Pellandrine/defaults.json", kStoredSettingsFile);
    const FileUserDefaults asWritten(path, log);
    FileUserDefaults defaults(path, log);
    Rooms rooms(defaults);
    for (const StoredSettingsRow& row : rows) {
        if (const auto value = read(rooms, row)) {
            EXPECT_TRUE(sameValue(*value, row.read)) << row.key << ": " << shown(*value);
        }
    }

    // Each entry stays in the file as it stood until its own setting is assigned, through every save
    // the assignments before it made; then the file holds it under the same key, in its kind.
    for (const StoredSettingsRow& row : rows) {
        SCOPED_TRACE(row.key);
        ASSERT_TRUE(asWritten.contains(row.key));
        EXPECT_EQ(FileUserDefaults(path, log).value(row.key), asWritten.value(row.key));
        if (!row.written.isValid())
            continue;
        if (row.set)
            row.set(rooms, row.read);
        else
            ASSERT_TRUE(rooms.owner(row.name())->setProperty(row.name(), row.read));
        const FileUserDefaults saved(path, log);
        EXPECT_EQ(saved.value(row.key), std::optional<QVariant>(row.written));
        EXPECT_EQ(saved.kind(row.key), UserDefaults::kindOf(row.written));
    }
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
}

// Two objects keeping the same key stay in step whoever writes it: the object itself, the other
// one, or the domain directly; each tells its own observers once per real change, and one that is
// gone hears of nothing more.
TEST(StoredSettingsTest, ObjectsOnOneKeyFollowEveryWriteAndAnnounceOnlyRealChanges)
{
    FakeUserDefaults defaults;
    TimeTileSettings first(defaults);
    auto second = std::make_unique<TimeTileSettings>(defaults);
    QSignalSpy firstSpy(&first, &TimeTileSettings::countdownTitleChanged);
    QSignalSpy secondSpy(second.get(), &TimeTileSettings::countdownTitleChanged);
    const QString key = QString::fromLatin1(TimeTileSettings::countdownTitleKey);

    const struct {
        const char* name;
        std::function<void()> write;
        QString title;
        int announced;
    } steps[] = {
        {"assigned through one", [&] { first.setCountdownTitle("Launch"); }, "Launch", 1},
        {"the same again", [&] { second->setCountdownTitle("Launch"); }, "Launch", 0},
        {"assigned through the other", [&] { second->setCountdownTitle("Trip"); }, "Trip", 1},
        {"written to the domain", [&] { defaults.setString(key, "Exam"); }, "Exam", 1},
        {"of the wrong kind", [&] { defaults.setInteger(key, 3); }, "New Year", 1},
        {"the default assigned over it", [&] { first.setCountdownTitle("New Year"); }, "New Year", 0},
        {"removed", [&] { defaults.remove(key); }, "New Year", 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        firstSpy.clear();
        secondSpy.clear();
        step.write();
        EXPECT_EQ(first.countdownTitle(), step.title);
        EXPECT_EQ(second->countdownTitle(), step.title);
        EXPECT_EQ(firstSpy.count(), step.announced);
        EXPECT_EQ(secondSpy.count(), step.announced);
    }
    EXPECT_EQ(defaults.value(key), std::nullopt);

    second.reset();
    defaults.setString(key, "After");
    EXPECT_EQ(first.countdownTitle(), "After");
}

// A key written by another writer (another window's pane, a second model on the key) reaches the
// model that keeps it: its property reads the new value, its change is announced once, and what a
// change of that setting sets going (a new wait, a new reminder, a new fetch) follows.
TEST(StoredSettingsTest, AKeyWrittenElsewhereReachesItsModelAndWhatFollowsFromIt)
{
    FakeUserDefaults defaults;
    Rooms rooms(defaults);
    AlarmClock& alarm = *rooms.extras.alarm();
    BreakReminder& standUp = *rooms.extras.standUp();
    const QDateTime now = rooms.clock.now();
    alarm.setIsOn(true);
    alarm.snooze();
    standUp.restart();
    const auto waterDelay = [&] {
        const auto pending = rooms.notifications.pending(QStringLiteral("water"));
        return pending ? std::optional(pending->delay) : std::nullopt;
    };
    const WeatherModel::Place lisbon{QStringLiteral("Lisbon"), QStringLiteral("Portugal"), 38.7223, -9.1393};

    const struct {
        const char* key;
        QVariant stored;
        QObject* object;
        const char* property;
        QVariant shown;
        std::function<void()> follows;
    } cases[] = {
        {"alarmHour", qint64(6), &alarm, "hour", 6,
         [&] {
             EXPECT_EQ(alarm.snoozedUntil(), std::nullopt) << "the snooze was about the old time";
             EXPECT_TRUE(alarm.isArmed());
             EXPECT_EQ(alarm.nextFireDate(now), QDateTime(QDate(2026, 12, 13), QTime(6, 30), QTimeZone::utc()));
         }},
        {"alarmHour", qint64(24), &alarm, "hour", 7, [&] { EXPECT_TRUE(alarm.isArmed()); }},
        {"alarmOn", false, &alarm, "isOn", false, [&] { EXPECT_FALSE(alarm.isArmed()); }},
        {"standUpInterval", qint64(10), &standUp, "intervalMinutes", qint64(10),
         [&] { EXPECT_EQ(standUp.nextDue(), now.addSecs(600)); }},
        {"waterInterval", qint64(60), &rooms.water, "intervalMinutes", qint64(60),
         [&] { EXPECT_EQ(waterDelay(), std::chrono::milliseconds(3'600'000)); }},
        {"waterReminders", false, &rooms.water, "remindersOn", false,
         [&] { EXPECT_EQ(waterDelay(), std::nullopt); }},
        {"pomodoroFocus", qint64(40), &rooms.pomodoro, "focusMinutes", qint64(40),
         [&] { EXPECT_EQ(rooms.pomodoro.pausedRemaining(), 2400.0); }},
        {"currencyFrom", "CHF", &rooms.currency, "from", "CHF", [] {}},
        {"weatherPlace", lisbon.toData(), &rooms.weather, "place", WeatherModel::placeMap(lisbon),
         [&] {
             // A forecast is asked for the new place.
             EXPECT_TRUE(QTest::qWaitFor([&] {
                 const QList<QString>& asked = rooms.server.requests();
                 return std::any_of(asked.begin(), asked.end(),
                                    [](const QString& target) { return target.contains("latitude=38.7223"); });
             }));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QMetaObject& meta = *c.object->metaObject();
        QSignalSpy announced(c.object, meta.property(meta.indexOfProperty(c.property)).notifySignal());
        ASSERT_TRUE(defaults.setValue(QString::fromLatin1(c.key), c.stored));
        EXPECT_TRUE(sameValue(c.object->property(c.property), c.shown)) << shown(c.object->property(c.property));
        EXPECT_EQ(announced.count(), 1);
        c.follows();
    }
}

} // namespace
