#include "support/FakeOpener.h"
#include "support/FakePlatform.h"
#include "support/FakeScheduler.h"
#include "support/FakeWeatherServices.h"
#include "support/FakeWebServer.h"
#include "support/FocusRound.h"
#include "support/ItemTree.h"
#include "support/OpenPopups.h"
#include "support/TempHome.h"
#include "support/TestDates.h"
#include "support/TextLocales.h"
#include "support/ViewHarness.h"

#include "shell/WidgetContext.h"
#include "dock/DockPopoverController.h"
#include "dock/WidgetSettingsState.h"
#include "extras/ExtraModels.h"
#include "extras/ExtraPanelFigures.h"
#include "dock/AppModel.h"

#include <PellandrineCore/store/ShownText.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

#include <sys/stat.h>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;
using pellandrine::DockWidget;
using Reply = FakeWebServer::Reply;

// Named after the file: the view tests are compiled in batches.
namespace extra_panels_test {

// What the desktop's opener was given.
using OpenedAddresses = testing_support::FakeOpener;


} // namespace extra_panels_test

namespace {

// A site icon as a site serves it: a small PNG of one colour with a white dot.
QByteArray extraPanelsIcon(const QColor& colour)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    for (int y = 12; y < 20; ++y)
        for (int x = 12; x < 20; ++x)
            image.setPixelColor(x, y, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray extraPanelsForecast(double temperature, int code)
{
    return QStringLiteral(R"({"utc_offset_seconds": -18000, "timezone": "America/New_York",
        "current": {"temperature_2m": %1, "weather_code": %2},
        "hourly": {"time": [], "temperature_2m": [], "weather_code": []},
        "daily": {"time": ["2026-12-12"], "temperature_2m_max": [10], "temperature_2m_min": [2],
                  "sunrise": [null], "sunset": [null], "weather_code": [%2]}})")
        .arg(temperature)
        .arg(code)
        .toUtf8();
}

double extraPanelsStored(const QDateTime& moment)
{
    return double(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).secsTo(moment));
}

// The real widget settings popover over a widget context with the extras' hub, shown as the
// application shows it; each kind's panel is looked at in the card at that kind's height. The
// panels' timelines run on the real clock, so the dates a test stores are placed from now.
class ExtraPanelsTest : public testing::Test {
protected:
    ExtraPanelsTest()
    {
        fakes.clock().current = QDateTime::currentDateTime();
        pointWeatherServices(fakes.defaults(), server.url());
        server.setHandler([this](const QString& target) -> std::optional<Reply> {
            if (target.startsWith("/v1/search")) {
                return Reply{200, R"({"results": [
                    {"name": "Paris", "country": "France", "latitude": 48.85341, "longitude": 2.3488},
                    {"name": "<b>Parma</b>", "country": "Italy", "latitude": 44.79935, "longitude": 10.32618},
                    {"name": "Pardubice", "latitude": 50.04075, "longitude": 15.77659}]})"};
            }
            if (target.startsWith("/icons/"))
                return icons.value(target.section('/', 2, 2), Reply{404, "none"});
            return Reply{200, extraPanelsForecast(21.5, 2)};
        });
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        ExtraModels::Services services{*p.defaults, *p.clock, *p.scheduler, *p.wakeTimers, *p.sounds, *p.paths, *p.log};
        // Site icons come from the local server, by host.
        services.faviconAddress = [url = server.url()](const QString& host) {
            return QUrl(url.toString() + "/icons/" + host);
        };
        context->adoptExtras(std::make_unique<ExtraModels>(services));
        view = harness.loadPopover("WidgetSettingsView",
            {{"settingsState", QVariant::fromValue(&state)}, {"context", QVariant::fromValue(context.get())}},
            WidgetSettingsState::size(std::nullopt), scheduler, [this](bool shown) { dismissals += shown ? 0 : 1; });
        scheduler.advance(200ms);
    }
    ~ExtraPanelsTest() override
    {
        if (view && !view->parent())
            delete view;
    }

    [[nodiscard]] ExtraModels& extras() const { return *context->extras(); }
    [[nodiscard]] FakeUserDefaults& defaults() { return fakes.defaults(); }
    // The dispatcher in the card, and the panel it shows (null for none).
    [[nodiscard]] QQuickItem* pane() const { return view->property("pane").value<QQuickItem*>(); }
    [[nodiscard]] QQuickItem* panel() const
    {
        QQuickItem* dispatcher = pane();
        return dispatcher ? dispatcher->property("panel").value<QQuickItem*>() : nullptr;
    }
    // Turns the open popover to the kind's settings, as another tile's click does, and draws the
    // card in the popover resized to that kind.
    QQuickItem* open(DockWidget widget, const QString& screenshot)
    {
        state.setWidget(widget);
        if (!view || harness.render(view, screenshot, WidgetSettingsState::size(widget), "#3a3f4b", 400).isEmpty())
            return nullptr;
        return panel();
    }
    void snapshot(const QString& name)
    {
        // A frame of the panel as it is now before the picture.
        QTest::qWait(50);
        harness.grab(name);
    }
    [[nodiscard]] QQuickItem* find(const QString& name) const { return itemNamed(view, name); }
    [[nodiscard]] QString text(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(view->window(), Qt::LeftButton, {},
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // Types into a field as the user does, and leaves it with Return.
    void typeInto(const QString& name, const QString& typed, bool selectAll = true)
    {
        QQuickItem* field = find(name);
        ASSERT_NE(field, nullptr) << name.toStdString();
        field->forceActiveFocus();
        if (selectAll)
            QMetaObject::invokeMethod(field, "selectAll");
        for (const QChar character : typed)
            QTest::keyClick(view->window(), character.toLatin1());
        QTest::keyClick(view->window(), Qt::Key_Return);
    }
    // The text field of the panel's add field.
    [[nodiscard]] QQuickItem* addInput() const { return itemNamed(find("addField"), "field"); }
    // Types into the add field as the user does, ending with Return.
    void typeIntoAdd(const QString& typed)
    {
        QQuickItem* input = addInput();
        ASSERT_NE(input, nullptr);
        input->forceActiveFocus();
        for (const QChar character : typed)
            QTest::keyClick(view->window(), character.toLatin1());
        QTest::keyClick(view->window(), Qt::Key_Return);
    }
    // The shown rows of a list, by their object name, top to bottom (rows sliding out left aside).
    [[nodiscard]] QList<QQuickItem*> rows(const QString& name) const
    {
        QList<QQuickItem*> found;
        for (QQuickItem* row : itemsNamed(view, name))
            if (row->isVisible())
                found.append(row);
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return found;
    }
    [[nodiscard]] QQuickItem* row(const QString& name, const QString& title) const
    {
        for (QQuickItem* item : rows(name))
            if (item->property("title").toString() == title)
                return item;
        return nullptr;
    }
    bool awaitRows(const QString& name, qsizetype count)
    {
        return QTest::qWaitFor([&] { return rows(name).size() == count; }, 20000);
    }

    // The panel fits the card's content column: below the header, above the bottom padding, as
    // wide as the column (the content's entrance offset left aside).
    void expectInsideTheCard(DockWidget widget)
    {
        QQuickItem* shown = panel();
        ASSERT_NE(shown, nullptr) << widget.rawValue().toStdString();
        QQuickItem* card = itemNamed(view, "card");
        const double top = 16 + REQUIRED(itemNamed(view, "pane"))->y();
        EXPECT_LE(top + shown->implicitHeight(), card->height() - 16 + 0.5) << widget.rawValue().toStdString();
        EXPECT_EQ(shown->width(), card->width() - 32) << widget.rawValue().toStdString();
    }

    TempHome home;
    FakePlatform fakes{home};
    // The site icons the server hands out, by host.
    QHash<QString, Reply> icons;
    FakeWebServer server;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    WidgetSettingsState state;
    FakeScheduler scheduler;
    ViewHarness harness;
    QQuickItem* view = nullptr;
    // How often the popover asked to be dismissed.
    int dismissals = 0;
};

TEST_F(ExtraPanelsTest, EachExtraKindOpensItsOwnPanelAndOthersNothing)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    struct Case {
        DockWidget widget;
        const char* panel; // null: the dispatcher shows nothing (yet) for the kind
    };
    const Case cases[] = {
        {DockWidget::countdown, "CountdownPanel"}, {DockWidget::meetingPlanner, "MeetingPlannerPanel"},
        {DockWidget::alarm, "AlarmPanel"}, {DockWidget::standUp, "StandUpPanel"},
        {DockWidget::secondCity, "SecondCityPanel"}, {DockWidget::habits, "HabitsPanel"}, {DockWidget::todo, "TodoPanel"},
        {DockWidget::shortcuts, "ShortcutsPanel"}, {DockWidget::folder, "FolderPanel"},
        {DockWidget::bookmarks, "BookmarksPanel"},
    };
    EXPECT_FALSE(extras().hasSecondCity());
    for (const Case& c : cases) {
        EXPECT_TRUE(c.widget.opensSettingsOnTap()) << c.widget.rawValue().toStdString();
        state.setWidget(c.widget);
        ASSERT_NE(pane(), nullptr) << c.widget.rawValue().toStdString();
        EXPECT_TRUE(QString::fromLatin1(pane()->metaObject()->className()).startsWith("ExtraSettingsPane"));
        if (!c.panel) {
            EXPECT_EQ(panel(), nullptr) << c.widget.rawValue().toStdString();
            continue;
        }
        ASSERT_NE(panel(), nullptr) << c.widget.rawValue().toStdString();
        EXPECT_TRUE(QString::fromLatin1(panel()->metaObject()->className()).startsWith(c.panel))
            << panel()->metaObject()->className();
        // The panel settles at its size before it is measured against the card.
        QTest::qWait(50);
        expectInsideTheCard(c.widget);
    }
    // Opening the second city's settings made its weather model.
    EXPECT_TRUE(extras().hasSecondCity());

    // Kinds outside the extras' ten, and names that are no kind: nothing, and no warning.
    state.setWidget(DockWidget::weekend);
    EXPECT_EQ(pane(), nullptr);
    for (const char* kind : {"weekend", "mood", "calculator", "bogus", "objectName", ""}) {
        std::unique_ptr<QQuickItem> dispatcher(harness.load(
            "ExtraSettingsView", {{"widget", kind}, {"extras", QVariant::fromValue(context->extras())}}));
        ASSERT_NE(dispatcher, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(dispatcher->property("panel").value<QQuickItem*>(), nullptr) << kind;
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ExtraPanelsTest, TheCountdownPanelEditsTheTitleAndTheDate)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    // Nothing stored: New Year, at the next 1 January.
    ASSERT_NE(open(DockWidget::countdown, "extra-countdown-new-year"), nullptr) << harness.messages().join('\n').toStdString();
    // The field writes dates as the locale does (the table of locales below); here, the date it
    // shows is the one stored.
    const QDateTime newYear(QDate(QDate::currentDate().year() + 1, 1, 1), QTime(0, 0));
    const QString newYearText = ExtraPanelFigures::countdownField(QDateTime::currentDateTime(), extraPanelsStored(newYear));
    EXPECT_EQ(find("titleField")->property("text").toString(), "New Year");
    EXPECT_EQ(text("dateField"), newYearText);
    EXPECT_EQ(text("previewCaption"), "until New Year");
    EXPECT_TRUE(text("previewText").endsWith(" days") || text("previewText") == "1 day") << text("previewText").toStdString();

    // Each edit is written at once.
    typeInto("titleField", "Launch");
    EXPECT_EQ(defaults().string("countdownTitle"), "Launch");
    EXPECT_EQ(text("previewCaption"), "until Launch");
    // A date 40 days ahead, typed in the form every locale reads.
    QDateTime ahead = QDateTime::currentDateTime().addDays(40);
    ahead.setTime(QTime(ahead.time().hour(), ahead.time().minute()));
    const QString aheadText = ExtraPanelFigures::countdownField(QDateTime::currentDateTime(), extraPanelsStored(ahead));
    typeInto("dateField", ahead.toString("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(text("dateField"), aheadText);
    EXPECT_NEAR(defaults().doubleValue("countdownDate"), extraPanelsStored(ahead), 60);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text("previewText") == "40 days" || text("previewText") == "39 days"; }, 20000))
        << text("previewText").toStdString();
    snapshot("extra-countdown-ahead");

    // A date that is none leaves the stored one; it stays in the field to be mended, and the line
    // under the field says which forms are taken. The next edit clears the line.
    const double stored = defaults().doubleValue("countdownDate");
    for (const char* typed : {"2026-13-45 12:99", "13/45/2026, 07:30", "soon"}) {
        typeInto("dateField", typed);
        EXPECT_EQ(defaults().doubleValue("countdownDate"), stored) << typed;
        EXPECT_EQ(text("dateField"), typed);
        EXPECT_EQ(text("dateProblem"), "Not a date. Type it as " + aheadText + " or " + ahead.toString("yyyy-MM-dd HH:mm") + ".");
    }
    snapshot("extra-countdown-not-a-date");
    // The C locale's form is taken in any locale.
    QLocale english(QLocale::English, QLocale::UnitedStates);
    typeInto("dateField", english.toString(ahead, "M/d/yyyy, h:mm AP"));
    EXPECT_EQ(text("dateProblem"), "The tile shows whole days, then hours and minutes on the last day.");
    EXPECT_EQ(text("dateField"), aheadText);
    EXPECT_NEAR(defaults().doubleValue("countdownDate"), extraPanelsStored(ahead), 60);

    // The last day: hours and minutes, with "In ".
    extras().timeTiles()->setCountdownDate(extraPanelsStored(QDateTime::currentDateTime().addSecs(9030)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text("previewText").startsWith("In 2 h 3"); }, 20000))
        << text("previewText").toStdString();
    snapshot("extra-countdown-last-day");

    // Hand-edited numbers that are no date read as the next New Year.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), -5.0, 1e300}) {
        defaults().setDouble("countdownDate", bad);
        EXPECT_EQ(text("dateField"), newYearText) << bad;
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Every time, date and count the alarm and countdown panels show, and the times and dates a user
// types into them, in each locale of the table: the fields show what the text above them shows
// and take back what they show.
TEST_F(ExtraPanelsTest, TimesDatesAndCountsReadAndTypeAsTheLocaleWrites)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    AlarmClock& alarm = *extras().alarm();
    const QDateTime newYear2030(QDate(2030, 1, 1), QTime(0, 0));
    const QDateTime midsummer2031(QDate(2031, 6, 21), QTime(18, 30));
    for (const TextLocale& row : kTextLocales) {
        SCOPED_TRACE(row.name);
        const DefaultLocale locale(row.name);
        const QString name = QString::fromLatin1(row.name);
        alarm.setHour(7);
        alarm.setMinute(30);

        ASSERT_NE(open(DockWidget::alarm, "extra-alarm-" + name), nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(plainSpaces(text("alarmTime")), row.morning);
        EXPECT_EQ(plainSpaces(text("timeField")), row.morning);
        typeInto("timeField", QString::fromLatin1(row.evening));
        EXPECT_EQ(alarm.hour(), 19);
        EXPECT_EQ(alarm.minute(), 45);
        EXPECT_EQ(plainSpaces(text("alarmTime")), row.evening);
        EXPECT_EQ(plainSpaces(text("timeField")), row.evening);

        defaults().setDouble("countdownDate", extraPanelsStored(newYear2030));
        ASSERT_NE(open(DockWidget::countdown, "extra-countdown-" + name), nullptr);
        EXPECT_EQ(plainSpaces(text("dateField")), row.newYear2030);
        // More than a thousand days ahead: the count is grouped as the locale groups 1234.
        const QChar separator = QChar::fromLatin1(row.thousands[1]);
        const auto grouped = [&](qint64 n) {
            return separator.isDigit() ? QString::number(n)
                                       : QString::number(n / 1000) + separator + QStringLiteral("%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
        };
        const qint64 days = QDate::currentDate().daysTo(newYear2030.date());
        EXPECT_TRUE(text("previewText") == grouped(days) + " days" || text("previewText") == grouped(days - 1) + " days")
            << text("previewText").toStdString();
        typeInto("dateField", QString::fromLatin1(row.midsummer2031));
        EXPECT_EQ(defaults().doubleValue("countdownDate"), extraPanelsStored(midsummer2031));
        EXPECT_EQ(plainSpaces(text("dateField")), row.midsummer2031);
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ExtraPanelsTest, TheMeetingPlannerPicksCitiesAndShowsTheirHours)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    const auto rows = [this] { return itemsWhere(view, [](QQuickItem* item) {
                                      return item->objectName().startsWith("timelineRow");
                                  }).size(); };
    struct Case {
        const char* screenshot;
        const char* stored;
        qsizetype rows;
        bool shared;
        const char* third;
    };
    const Case cases[] = {
        {"extra-planner-two-shared", "Europe/Berlin,America/New_York", 2, true, "None"},
        {"extra-planner-two-none", "Asia/Tokyo,America/New_York", 2, false, "None"},
        {"extra-planner-three-shared", "Europe/London,Europe/Paris,America/New_York", 3, true, "New York"},
        {"extra-planner-three-none", "Europe/London,Asia/Tokyo,America/New_York", 3, false, "New York"},
    };
    for (const Case& c : cases) {
        defaults().setString("meetingZones", QString::fromLatin1(c.stored));
        ASSERT_NE(open(DockWidget::meetingPlanner, c.screenshot), nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(rows(), c.rows) << c.stored;
        EXPECT_EQ(text("headline").startsWith("Best time: "), c.shared) << text("headline").toStdString();
        EXPECT_EQ(find("city2")->property("displayText").toString(), QString::fromUtf8(c.third)) << c.stored;
        const QList<QQuickItem*> cells = itemsNamed(view, "cell");
        EXPECT_EQ(cells.size(), c.rows * 24);
        // Exactly one cell per row is ringed: the current hour.
        EXPECT_EQ(itemsWhere(view, [](QQuickItem* item) {
                      return item->objectName() == "cell" && item->property("isCurrent").toBool();
                  }).size(),
                  c.rows);
    }

    // One tooltip serves every cell: resting on a cell shows that cell's hours beside it.
    QObject* tip = view->findChild<QObject*>(QStringLiteral("cellTip"));
    ASSERT_NE(tip, nullptr);
    const QList<QQuickItem*> cells = itemsNamed(view, "cell");
    ASSERT_GE(cells.size(), 31);
    for (QQuickItem* cell : {cells.at(3), cells.at(30)}) {
        QTest::mouseMove(view->window(), cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2)).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QObject* popup = toolTipPopup(tip);
            return popup && popup->property("opened").toBool() && popup->property("parent").value<QQuickItem*>() == cell;
        }, 3000));
        EXPECT_EQ(toolTipPopup(tip)->property("text").toString(), cell->property("tooltip").toString());
        EXPECT_FALSE(cell->property("tooltip").toString().isEmpty());
    }

    // A choice in the third row adds a city; "None" there removes it again.
    defaults().setString("meetingZones", "Europe/Berlin,America/New_York");
    QQuickItem* third = find("city2");
    const QVariantList options = ExtraPanelFigures::meetingOptions(defaults().string("meetingZones"), 2);
    const int tokyo = int(std::find_if(options.begin(), options.end(), [](const QVariant& option) {
                              return option.toMap().value("identifier") == "Asia/Tokyo";
                          }) - options.begin());
    QMetaObject::invokeMethod(third, "activated", Q_ARG(int, tokyo));
    EXPECT_EQ(defaults().string("meetingZones"), "Europe/Berlin,America/New_York,Asia/Tokyo");
    EXPECT_EQ(rows(), 3);
    QMetaObject::invokeMethod(find("city2"), "activated", Q_ARG(int, 0));
    EXPECT_EQ(defaults().string("meetingZones"), "Europe/Berlin,America/New_York");

    // A broken list shows the defaults; a valid unlisted zone is offered as itself.
    for (const QString& stored : {QStringLiteral("Mars/Base,,Europe/Paris"), QStringList(50, "Asia/Dubai").join(','),
                                  QStringLiteral("Africa/Cairo,Europe/Berlin")}) {
        defaults().setString("meetingZones", stored);
        EXPECT_GE(rows(), 2);
    }
    EXPECT_EQ(find("city0")->property("displayText").toString(), "Africa/Cairo");
    EXPECT_EQ(text("label"), "CAI");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ExtraPanelsTest, TheAlarmPanelSwitchesSetsTimeAndSnooze)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_NE(open(DockWidget::alarm, "extra-alarm-off"), nullptr) << harness.messages().join('\n').toStdString();
    AlarmClock& alarm = *extras().alarm();
    EXPECT_EQ(text("status"), "Off");
    EXPECT_TRUE(find("snooze10")->property("isSelected").toBool());
    EXPECT_EQ(text("timeField"), "07:30");

    click(find("alarmSwitch"));
    EXPECT_TRUE(alarm.isOn());
    EXPECT_TRUE(defaults().boolValue("alarmOn"));
    EXPECT_TRUE(text("status").startsWith("In ")) << text("status").toStdString();
    snapshot("extra-alarm-on");

    click(find("snooze9"));
    EXPECT_EQ(defaults().integer("alarmSnooze"), 9);
    EXPECT_TRUE(find("snooze9")->property("isSelected").toBool());
    EXPECT_FALSE(find("snooze10")->property("isSelected").toBool());

    // A snooze from the tile shows; a new time drops it.
    alarm.setSnoozedUntil(QDateTime::currentDateTime().addSecs(540));
    EXPECT_TRUE(text("status").startsWith("Snoozed to ")) << text("status").toStdString();
    snapshot("extra-alarm-snoozed");
    const QTime inTwoHours = QTime::currentTime().addSecs(2 * 3600 + 120);
    // The 24-hour clock is read in every locale.
    typeInto("timeField", inTwoHours.toString("HH:mm"));
    EXPECT_EQ(alarm.hour(), inTwoHours.hour());
    EXPECT_EQ(alarm.minute(), inTwoHours.minute());
    EXPECT_EQ(defaults().integer("alarmMinute", 30), inTwoHours.minute());
    EXPECT_TRUE(text("status").startsWith("In 2 h")) << text("status").toStdString();
    // A time that is none changes nothing.
    typeInto("timeField", "99:77");
    EXPECT_EQ(alarm.hour(), inTwoHours.hour());
    EXPECT_EQ(text("timeField"), ExtraPanelFigures::timeField(inTwoHours.hour(), inTwoHours.minute()));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The alarm's and the countdown's panels open with the keyboard in their first field, its text
// selected so that what is typed replaces it; Tab and Shift+Tab go on to the next control and back,
// and Escape closes the popover from inside the field. Each panel is opened twice, as users come back.
TEST_F(ExtraPanelsTest, TheAlarmAndCountdownPanelsTakeTheKeyboard)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    AlarmClock& alarm = *extras().alarm();
    const struct {
        DockWidget kind;
        // The field with the keyboard at the start, what is typed there, and what it then stores.
        const char* field;
        const char* typed;
        std::function<bool()> stored;
        // The control Tab goes to from the field.
        const char* next;
    } cases[] = {
        {DockWidget::alarm, "timeField", "21:15", [&] { return alarm.hour() == 21 && alarm.minute() == 15; }, "snooze5"},
        {DockWidget::countdown, "titleField", "Launch", [&] { return defaults().string("countdownTitle") == "Launch"; },
         "dateField"},
    };
    for (int round = 1; round <= 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.field) + ", round " + std::to_string(round));
            alarm.setHour(7);
            alarm.setMinute(30);
            extras().timeTiles()->setCountdownTitle(QStringLiteral("Holiday"));
            if (round > 1 || &c != &cases[0]) {
                // Opened again once the last one has gone, as the tile's next click does.
                view = harness.showPopover();
                ASSERT_NE(view, nullptr);
                scheduler.advance(200ms);
            }
            ASSERT_NE(open(c.kind, QStringLiteral("extra-keyboard-%1-%2").arg(c.field).arg(round)), nullptr)
                << harness.messages().join('\n').toStdString();
            QQuickItem* field = find(c.field);
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 20000));
            // Typed straight away, without a click: it replaces what the field showed.
            for (const char character : std::string(c.typed))
                QTest::keyClick(view->window(), character);
            QTest::keyClick(view->window(), Qt::Key_Return);
            EXPECT_TRUE(c.stored()) << text(c.field).toStdString();

            QTest::keyClick(view->window(), Qt::Key_Tab);
            EXPECT_TRUE(find(c.next)->hasActiveFocus());
            QTest::keyClick(view->window(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_TRUE(field->hasActiveFocus());

            const int before = dismissals;
            QTest::keyClick(view->window(), Qt::Key_Escape);
            scheduler.advance(500ms);
            EXPECT_EQ(dismissals, before + 1);
        }
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ExtraPanelsTest, StoredAlarmValuesOutOfRangeShowTheDefaults)
{
    ASSERT_NE(view, nullptr);
    // Read when the hub is made: a hub of its own over the hand-edited settings.
    defaults().setInteger("alarmHour", 99);
    defaults().setInteger("alarmMinute", -4);
    defaults().setInteger("alarmSnooze", 4000);
    const Platform& p = fakes.platform;
    WidgetContext edited(*model);
    edited.adoptExtras(std::make_unique<ExtraModels>(
        ExtraModels::Services{*p.defaults, *p.clock, *p.scheduler, *p.wakeTimers, *p.sounds, *p.paths, *p.log}));
    std::unique_ptr<QQuickItem> dispatcher(
        // Built apart: the alarm panel over a context of its own, which the popover's settings view does not take.
        harness.load("ExtraSettingsView", {{"widget", "alarm"}, {"extras", QVariant::fromValue(edited.extras())}}));
    ASSERT_NE(dispatcher, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(REQUIRED(itemNamed(dispatcher.get(), "timeField"))->property("text").toString(), "07:30");
    // A snooze length that is no choice selects no chip.
    for (const char* chip : {"snooze5", "snooze9", "snooze10", "snooze15"})
        EXPECT_FALSE(REQUIRED(itemNamed(dispatcher.get(), chip))->property("isSelected").toBool()) << chip;
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ExtraPanelsTest, TheStandUpPanelCountsAndSetsTheReminder)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    BreakReminder& reminder = *extras().standUp();
    reminder.restart();
    ASSERT_NE(open(DockWidget::standUp, "extra-stand-up-on"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("count"), "0 today");
    EXPECT_TRUE(text("nextReminder").startsWith("Next reminder ")) << text("nextReminder").toStdString();
    EXPECT_TRUE(find("interval45")->property("isSelected").toBool());

    click(find("stoodUpButton"));
    EXPECT_EQ(reminder.countToday(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text("count") == "1 today"; }, 20000)) << text("count").toStdString();

    // The chosen interval is written, also when it is the current one, and restarts the wait.
    click(find("interval60"));
    EXPECT_EQ(reminder.intervalMinutes(), 60);
    EXPECT_EQ(defaults().integer("standUpInterval"), 60);
    EXPECT_TRUE(find("interval60")->property("isSelected").toBool());

    click(find("remindersSwitch"));
    EXPECT_FALSE(reminder.isOn());
    EXPECT_FALSE(defaults().boolValue("standUpOn", true));
    EXPECT_EQ(text("nextReminder"), "Reminders are off");
    // Standing up with the reminders off still counts.
    click(find("stoodUpButton"));
    EXPECT_EQ(reminder.countToday(), 2);
    snapshot("extra-stand-up-off");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ExtraPanelsTest, TheSecondCityShowsItsWeatherAndSearchesAPlace)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_NE(open(DockWidget::secondCity, "extra-second-city-loading"), nullptr)
        << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("placeLine"), "New York, United States");
    EXPECT_TRUE(text("localTime").startsWith("Local time ")) << text("localTime").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("temperature") == QString::fromUtf8("22°"); }, 20000));
    EXPECT_TRUE(find("unitsNote")->isVisible());
    const qsizetype asked = server.requests().size();
    snapshot("extra-second-city-weather");

    const auto results = [this] { return itemsNamed(view, "result"); };
    typeInto("searchField", "P", false);
    EXPECT_TRUE(results().isEmpty());
    EXPECT_FALSE(find("unitsNote")->isVisible());
    EXPECT_EQ(server.requests().size(), asked);
    typeInto("searchField", "a", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return results().size() == 3; }, 20000));
    EXPECT_TRUE(server.requests().last().startsWith("/v1/search?name=Pa&"));
    // A name from the service is shown as its characters, never as markup.
    QQuickItem* markup = itemWithText(view, "<b>Parma</b>");
    ASSERT_NE(markup, nullptr);
    EXPECT_EQ(markup->property("textFormat").toInt(), 0); // Text.PlainText
    snapshot("extra-second-city-results");

    click(results().at(0));
    EXPECT_EQ(text("placeLine"), "Paris, France");
    EXPECT_EQ(text("searchField"), "");
    EXPECT_TRUE(results().isEmpty());
    EXPECT_TRUE(find("unitsNote")->isVisible());
    EXPECT_TRUE(defaults().contains("secondCityPlace"));
    EXPECT_EQ(extras().secondCity()->place().name, "Paris");

    // A search of a thousand characters is asked and answered like any other.
    find("searchField")->setProperty("text", QString(1000, QLatin1Char('x')));
    ASSERT_TRUE(QTest::qWaitFor([&] { return results().size() == 3; }, 20000));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST(ExtraPanelRowsTest, ListRowShowsDeleteOnHoverAndDeletesByButtonOrMenu)
{
    ViewHarness harness;
    QQuickItem* rows = harness.load(R"(
import QtQuick.Layouts
Rectangle {
    width: 308; height: 140; color: Qt.rgba(0.06, 0.06, 0.06, 1)
    property int deletions: 0
    Column {
        x: 0; y: 10; width: 308; spacing: 6
        ListRow { objectName: "plain"; width: parent.width; title: "Water the plants"; onDeleteRequested: deletions++ }
        ListRow { objectName: "twoLines"; width: parent.width; isDimmed: true
                  title: "A title far too long to fit on one line of this small settings panel, cut"
                  detail: "example.org/a/very/long/path/that/goes/on/and/on/and/on/and/on/and/on"
                  leading: Component { Rectangle { width: 16; height: 16; radius: 8; color: "#30d158" } } }
        PanelRow { width: parent.width; Text { text: "Title"; color: "white" } Item { Layout.fillWidth: true } Text { text: "Value"; color: "white" } }
    }
})");
    ASSERT_NE(rows, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(rows, "extra-list-rows", QSize(308, 140)).isEmpty());
    QQuickItem* plain = itemNamed(rows, "plain");
    QQuickItem* twoLines = itemNamed(rows, "twoLines");
    EXPECT_FALSE(REQUIRED(itemNamed(plain, "detail"))->isVisible());
    EXPECT_EQ(plain->height(), 36);
    EXPECT_TRUE(REQUIRED(itemNamed(twoLines, "detail"))->isVisible());
    // Long texts stay on one line each, cut.
    EXPECT_TRUE(REQUIRED(itemNamed(twoLines, "title"))->property("truncated").toBool());
    EXPECT_TRUE(REQUIRED(itemNamed(twoLines, "detail"))->property("truncated").toBool());

    QQuickItem* button = itemNamed(plain, "deleteButton");
    QQuickItem* background = itemNamed(plain, "rowBackground");
    EXPECT_EQ(button->opacity(), 0);
    EXPECT_NEAR(background->property("color").value<QColor>().alphaF(), 0.05, 0.01);
    QQuickWindow* window = rows->window();
    QTest::mouseMove(window, plain->mapToScene(QPointF(40, 18)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->opacity() == 1; }, 5000));
    EXPECT_NEAR(background->property("color").value<QColor>().alphaF(), 0.10, 0.01);
    EXPECT_EQ(REQUIRED(itemNamed(twoLines, "deleteButton"))->opacity(), 0);
    harness.grab("extra-list-rows-hover");

    QTest::mouseClick(window, Qt::LeftButton, {}, button->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_EQ(rows->property("deletions").toInt(), 1);
    // The context menu's one item.
    QTest::mouseClick(window, Qt::RightButton, {}, plain->mapToScene(QPointF(60, 18)).toPoint());
    QObject* menu = plain->findChild<QObject*>("menu");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 5000));
    QObject* item = plain->findChild<QObject*>("deleteItem");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->property("text").toString(), "Delete");
    QMetaObject::invokeMethod(item, "triggered");
    EXPECT_EQ(rows->property("deletions").toInt(), 2);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST(ExtraPanelRowsTest, AddFieldEnablesAddOnlyForTextAndReturnAlwaysAsks)
{
    ViewHarness harness;
    struct Case {
        const char* text;
        bool isDisabled;
        bool addEnabled;
    };
    const Case cases[] = {
        {"", false, false}, {" \t  ", false, false}, {"Read", false, true}, {"  Read\t", false, true},
        {"Read", true, false},
    };
    for (const Case& c : cases) {
        QQuickItem* field = harness.load(R"(
AddField { width: 308; placeholder: "New habit"; property int adds: 0; onAdd: adds++ })",
            {{"isDisabled", c.isDisabled}});
        ASSERT_NE(field, nullptr) << harness.messages().join('\n').toStdString();
        ASSERT_FALSE(harness.render(field, "extra-add-field", QSize(308, 32)).isEmpty());
        QQuickItem* input = itemNamed(field, "field");
        input->forceActiveFocus();
        input->setProperty("text", QString::fromLatin1(c.text));
        EXPECT_EQ(REQUIRED(itemNamed(field, "addButton"))->isEnabled(), c.addEnabled) << c.text << c.isDisabled;
        // Return asks in every case; the owner decides.
        QTest::keyClick(field->window(), Qt::Key_Return);
        EXPECT_EQ(field->property("adds").toInt(), 1) << c.text;
        // The field neither trims nor clears.
        EXPECT_EQ(field->property("text").toString(), QString::fromLatin1(c.text));
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ExtraPanelsTest, TheHabitsPanelAddsMarksAndStopsAtFive)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_NE(open(DockWidget::habits, "extra-habits-empty"), nullptr) << harness.messages().join('\n').toStdString();
    HabitStore& habits = *extras().habits();
    QQuickItem* field = find("addField");
    EXPECT_TRUE(find("emptyHint")->isVisible());
    EXPECT_EQ(text("emptyHint"), "Add up to five things to do each day. Start a name with an emoji to show it on the tile.");
    EXPECT_EQ(field->property("placeholder").toString(), QString::fromUtf8("New habit, like 💧 Water or Read"));

    // Typed with spaces around it: added trimmed, the field empties, and the row reads a new habit.
    typeIntoAdd("  Read  ");
    ASSERT_EQ(habits.items().size(), 1);
    EXPECT_EQ(habits.items()[0].name, "Read");
    EXPECT_EQ(addInput()->property("text").toString(), "");
    ASSERT_TRUE(awaitRows("habitRow", 1));
    EXPECT_FALSE(find("emptyHint")->isVisible());
    QQuickItem* read = row("habitRow", "Read");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->property("detail").toString(), QString::fromUtf8("○○○○○○○   0 days in a row · best 0"));
    EXPECT_EQ(REQUIRED(itemNamed(read, "checkButton"))->property("help").toString(), "Mark done today");
    EXPECT_EQ(REQUIRED(itemNamed(read, "checkSymbol"))->property("name").toString(), "circle");

    // The check marks today, and again takes the mark away.
    click(itemNamed(read, "checkButton"));
    EXPECT_EQ(read->property("detail").toString(), QString::fromUtf8("○○○○○○●   1 day in a row · best 1"));
    EXPECT_EQ(REQUIRED(itemNamed(read, "checkButton"))->property("help").toString(), "Done today");
    EXPECT_EQ(REQUIRED(itemNamed(read, "checkSymbol"))->property("name").toString(), "checkmark.circle.fill");
    click(itemNamed(read, "checkButton"));
    EXPECT_EQ(read->property("detail").toString(), QString::fromUtf8("○○○○○○○   0 days in a row · best 0"));
    click(itemNamed(read, "checkButton"));

    // Four more with streaks: an emoji, a right-to-left name and one of 10,000 characters.
    const QString longName(10'000, QLatin1Char('w'));
    const QString hebrew = QString::fromUtf8("לקרוא ספר");
    for (const QString& name : {QString::fromUtf8("💧 Water"), QStringLiteral("Stretch"), hebrew, longName})
        habits.add(name);
    const QDateTime now = QDateTime::currentDateTime();
    const auto mark = [&](int index, std::initializer_list<int> daysAgo) {
        for (const int ago : daysAgo)
            habits.toggle(habits.items()[index].id, now.addDays(-ago));
    };
    mark(1, {1, 2, 3, 5, 6});
    mark(2, {0, 2, 4, 6});
    mark(3, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
    ASSERT_TRUE(awaitRows("habitRow", 5));
    EXPECT_EQ(row("habitRow", QString::fromUtf8("💧 Water"))->property("detail").toString(),
              QString::fromUtf8("●●○●●●○   3 days in a row · best 3"));
    EXPECT_EQ(row("habitRow", hebrew)->property("detail").toString(),
              QString::fromUtf8("○○○○○○○   0 days in a row · best 10"));
    // A row is given a bounded prefix of a very long name, and elides even that.
    QQuickItem* const longRow = row("habitRow", pellandrine::ShownText::cut(longName));
    ASSERT_NE(longRow, nullptr);
    EXPECT_TRUE(REQUIRED(itemNamed(longRow, "title"))->property("truncated").toBool());

    // At five the field says so and its button stays off; Return still asks, the store refuses and
    // the field empties.
    EXPECT_EQ(field->property("placeholder").toString(), "Five habits at most");
    EXPECT_FALSE(REQUIRED(itemNamed(field, "addButton"))->isEnabled());
    typeIntoAdd("Sixth");
    EXPECT_EQ(habits.items().size(), 5);
    EXPECT_EQ(addInput()->property("text").toString(), "");
    // The list's rows settle before the picture.
    QTest::qWait(400);
    snapshot("extra-habits-five");
    expectInsideTheCard(DockWidget::habits);

    // Deleting one brings the field back.
    QMetaObject::invokeMethod(row("habitRow", "Stretch"), "deleteRequested");
    ASSERT_EQ(habits.items().size(), 4);
    EXPECT_EQ(field->property("placeholder").toString(), QString::fromUtf8("New habit, like 💧 Water or Read"));
    ASSERT_TRUE(awaitRows("habitRow", 4));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ExtraPanelsTest, TheTodoPanelTakesTheKeyboardAddsChecksAndClears)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_NE(open(DockWidget::todo, "extra-todo-empty"), nullptr) << harness.messages().join('\n').toStdString();
    TodoStore& todos = *extras().todos();
    // The cursor is in "New task" without a click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return addInput()->hasActiveFocus(); }, 20000));
    EXPECT_EQ(find("addField")->property("placeholder").toString(), "New task");
    EXPECT_EQ(text("emptyHint"), "Type a task and press Return. The bar shows the next one.");
    EXPECT_TRUE(find("emptyHint")->isVisible());
    EXPECT_EQ(text("openCount"), "0 open");
    EXPECT_FALSE(find("clearDone")->isEnabled());

    // Typed straight away, as the panel opened.
    for (const QChar character : QStringLiteral("  Buy milk  "))
        QTest::keyClick(view->window(), character.toLatin1());
    QTest::keyClick(view->window(), Qt::Key_Return);
    ASSERT_EQ(todos.items().size(), 1);
    EXPECT_EQ(todos.items()[0].title, "Buy milk");
    EXPECT_FALSE(todos.items()[0].isDone);
    EXPECT_EQ(addInput()->property("text").toString(), "");
    EXPECT_EQ(text("openCount"), "1 open");
    // Blank text adds nothing and empties the field.
    typeIntoAdd("   ");
    EXPECT_EQ(todos.items().size(), 1);

    for (int i = 2; i <= 12; ++i)
        todos.add(QStringLiteral("Task %1").arg(i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("todoList")->property("count").toInt() == 12; }, 20000));
    // Checking strikes the task through, lowers the count and allows clearing.
    // The list lays out its new rows at its next polish, which a loaded machine may delay.
    QQuickItem* milk = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (milk = row("todoRow", "Buy milk")) != nullptr; }, 20000));
    click(itemNamed(milk, "checkButton"));
    EXPECT_TRUE(todos.items()[0].isDone);
    EXPECT_TRUE(milk->property("isDimmed").toBool());
    EXPECT_EQ(REQUIRED(itemNamed(milk, "checkButton"))->property("help").toString(), "Mark as not done");
    EXPECT_EQ(text("openCount"), "11 open");
    EXPECT_TRUE(find("clearDone")->isEnabled());
    todos.toggle(todos.items()[2].id);
    todos.toggle(todos.items()[4].id);
    EXPECT_EQ(text("openCount"), "9 open");
    // The list's rows settle before the picture.
    QTest::qWait(400);
    snapshot("extra-todo-twelve");
    expectInsideTheCard(DockWidget::todo);

    // "Clear Done" keeps the open ones in their order and turns itself off.
    click(find("clearDone"));
    QStringList titles;
    for (const auto& todo : todos.items())
        titles.append(todo.title);
    EXPECT_EQ(titles, QStringList({"Task 2", "Task 4", "Task 6", "Task 7", "Task 8", "Task 9", "Task 10", "Task 11",
                                   "Task 12"}));
    EXPECT_FALSE(find("clearDone")->isEnabled());

    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The to-do and habits panels go round every control by Tab and back by Shift+Tab: the entry field
// (named by what it is for), Add once there is something to add, each row's check (named by its
// item) and delete button, "Clear Done" once something is done, and Close. Back in the field, what
// is typed and Return add as before.
TEST_F(ExtraPanelsTest, TheListPanelsGoRoundEveryControlByTab)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    const struct {
        DockWidget kind;
        const char* rowName;
        std::function<void()> fill;
        std::function<qsizetype()> count;
        QStringList round;
    } cases[] = {
        {DockWidget::todo, "todoRow",
         [&] {
             TodoStore& todos = *extras().todos();
             todos.add(QStringLiteral("Send the invoice"));
             todos.add(QStringLiteral("Call the bank"));
             todos.toggle(todos.items()[1].id);
         },
         [&] { return extras().todos()->items().size(); },
         {"Add", "Mark Send the invoice as done", "Delete Send the invoice", "Mark Call the bank as done",
          "Delete Call the bank", "Clear Done", "Close", "New task"}},
        {DockWidget::habits, "habitRow",
         [&] {
             extras().habits()->add(QStringLiteral("Read"));
             extras().habits()->add(QStringLiteral("Stretch"));
         },
         [&] { return extras().habits()->items().size(); },
         {"Add", "Mark Read done today", "Delete Read", "Mark Stretch done today", "Delete Stretch", "Close",
          QString::fromUtf8("New habit, like 💧 Water or Read")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.rawValue().toStdString());
        if (&c != &cases[0]) {
            // Opened again once the last one has gone, as the tile's next click does.
            view = harness.showPopover();
            ASSERT_NE(view, nullptr);
            scheduler.advance(200ms);
        }
        ASSERT_NE(open(c.kind, QStringLiteral("extra-keyboard-%1").arg(c.kind.rawValue())), nullptr);
        c.fill();
        ASSERT_TRUE(awaitRows(c.rowName, 2));
        QQuickWindow* window = view->window();
        ASSERT_TRUE(QTest::qWaitFor([&] { return addInput()->hasActiveFocus(); }, 20000));
        for (const char character : std::string("Buy milk"))
            QTest::keyClick(window, character);
        EXPECT_EQ(focusRound(window).join(" | "), c.round.join(" | "));
        QStringList back = c.round;
        std::reverse(back.begin(), back.end());
        back.append(back.takeFirst());
        EXPECT_EQ(focusRound(window, false).join(" | "), back.join(" | "));
        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_EQ(c.count(), 3);
        harness.popover()->hide();
        scheduler.advance(500ms);
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ExtraPanelsTest, AThousandTasksScrollLikeTheFirst)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    QString file = "[";
    for (int i = 0; i < 1000; ++i)
        file += QStringLiteral(R"(%1{"id": "%2", "title": "Task %3", "isDone": %4})")
                    .arg(i ? "," : "", QUuid::createUuid().toString(QUuid::WithoutBraces))
                    .arg(i)
                    .arg(i % 3 == 0 ? "true" : "false");
    home.write(".local/share/Pellandrine/todos.json", (file + "]").toUtf8());
    ASSERT_NE(open(DockWidget::todo, "extra-todo-thousand"), nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("openCount") == "666 open"; }, 20000)) << text("openCount").toStdString();
    QMetaObject::invokeMethod(find("todoList"), "positionViewAtEnd");
    EXPECT_TRUE(QTest::qWaitFor([&] { return row("todoRow", "Task 999") != nullptr; }, 20000));
    snapshot("extra-todo-thousand-end");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ExtraPanelsTest, TheShortcutsPanelListsSearchesAndChooses)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    CommandProbe& probe = *extras().shortcuts();
    // A new home: the first opening makes the folder, which lists none, with the hint.
    const QString folder = extras().shortcutsFolder();
    ASSERT_FALSE(QFileInfo::exists(folder));
    ASSERT_NE(open(DockWidget::shortcuts, "extra-shortcuts-opening"), nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("emptyHint")->isVisible(); }, 20000));
    EXPECT_EQ(text("emptyHint"), "No shortcuts yet. Make one in the shortcuts folder.");
    EXPECT_FALSE(find("message")->isVisible());
    EXPECT_FALSE(QFileInfo(folder).permissions().testAnyFlags(QFile::WriteGroup | QFile::WriteOther));
    EXPECT_FALSE(find("runNow")->isEnabled());

    // A folder others may change runs nothing, so it lists nothing, and says what to do.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup));
    probe.refresh(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.state().kind == ProbeState::Kind::message; }, 20000));
    EXPECT_TRUE(find("message")->isVisible());
    EXPECT_EQ(text("messageTitle"), "Unavailable");
    EXPECT_EQ(text("messageDetail"), "Others can change the shortcuts folder: make it yours alone (chmod 700)");
    EXPECT_FALSE(find("runNow")->isEnabled());
    snapshot("extra-shortcuts-unavailable");
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    for (const char* name : {"Open Mail", "MAIL digest", "Backup 2", "Focus", "Two\nlines"}) {
        QFile file(folder + "/" + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    probe.refresh(true);
    ASSERT_TRUE(awaitRows("shortcutRow", 5));
    EXPECT_FALSE(find("emptyHint")->isVisible());
    // The name with a line break shows it, marked, on one line.
    QStringList names;
    for (QQuickItem* item : rows("shortcutRow"))
        names.append(REQUIRED(itemNamed(item, "name"))->property("text").toString());
    EXPECT_EQ(names, QStringList({"Backup 2", "Focus", "MAIL digest", "Open Mail", QStringLiteral("Two\u240Alines")}));

    // Nothing chosen: Return runs nothing.
    QSignalSpy finished(&extras(), &ExtraModels::shortcutFinished);
    QMetaObject::invokeMethod(panel(), "forceActiveFocus");
    QTest::keyClick(view->window(), Qt::Key_Return);

    QQuickItem* search = itemNamed(find("search"), "searchInput");
    search->forceActiveFocus();
    for (const QChar character : QStringLiteral("mail"))
        QTest::keyClick(view->window(), character.toLatin1());
    ASSERT_TRUE(awaitRows("shortcutRow", 2));
    // Choosing a row stores it for the tile and moves the check there.
    click(rows("shortcutRow").at(1));
    EXPECT_EQ(defaults().string("shortcutWidgetName"), "Open Mail");
    EXPECT_TRUE(REQUIRED(itemNamed(rows("shortcutRow").at(1), "check"))->isVisible());
    EXPECT_FALSE(REQUIRED(itemNamed(rows("shortcutRow").at(0), "check"))->isVisible());
    EXPECT_TRUE(find("runNow")->isEnabled());
    snapshot("extra-shortcuts-mail");
    EXPECT_EQ(finished.size(), 0);

    // Return runs the chosen one, and a toast tells how it went.
    QStringList toasts;
    context->setShowToast([&toasts](const QString& title, const QString& detail, const QString& symbol) {
        toasts.append(title + " | " + detail + " | " + symbol);
    });
    QMetaObject::invokeMethod(panel(), "forceActiveFocus");
    QTest::keyClick(view->window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 20000));
    EXPECT_EQ(toasts, QStringList({"Ran Open Mail | Shortcuts | square.stack.3d.up.fill"}));
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toString(), "Open Mail");

    // A query that matches nothing: an empty list, and no hint.
    search->forceActiveFocus();
    for (const QChar character : QStringLiteral("zzz"))
        QTest::keyClick(view->window(), character.toLatin1());
    ASSERT_TRUE(awaitRows("shortcutRow", 0));
    EXPECT_FALSE(find("emptyHint")->isVisible());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ExtraPanelsTest, TheFolderPanelShowsTheChosenFolderAndOpensOnlyAFolder)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    extra_panels_test::OpenedAddresses desktop;
    QQuickItem* shown = open(DockWidget::folder, "extra-folder-none");
    ASSERT_NE(shown, nullptr) << harness.messages().join('\n').toStdString();
    CommandProbe& probe = *extras().folder();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.state().kind == ProbeState::Kind::message; }, 20000));
    EXPECT_EQ(text("folder"), "No folder chosen");
    EXPECT_FALSE(find("itemCount")->isVisible());
    EXPECT_FALSE(find("open")->isEnabled());
    EXPECT_EQ(text("caption"), "The round button on the tile opens it in Files.");
    // Return presses "Open", which has nothing to open.
    QTest::keyClick(view->window(), Qt::Key_Return);
    EXPECT_TRUE(desktop.opened().isEmpty());

    // A deep folder in the home folder with three items and a hidden one, as the chooser gives it.
    const QString relative = "Documents/Clients/Northwind Traders/Quarterly reports/2026/Final versions";
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", ".hidden"})
        home.write(relative + "/" + name, "x");
    const QString path = home.path(relative);
    QMetaObject::invokeMethod(shown, "choose", Q_ARG(QUrl, QUrl::fromLocalFile(path)));
    EXPECT_EQ(defaults().string("folderWidgetPath"), path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("itemCount") == "3 items" && find("itemCount")->isVisible(); }, 20000))
        << text("itemCount").toStdString();
    EXPECT_EQ(text("folder"), "~/" + relative);
    // Too long for the row: its head is cut, so the folder's own name stays.
    EXPECT_TRUE(find("folder")->property("truncated").toBool());
    EXPECT_TRUE(find("open")->isEnabled());
    snapshot("extra-folder-long");
    QMetaObject::invokeMethod(shown, "forceActiveFocus");
    QTest::keyClick(view->window(), Qt::Key_Return);
    ASSERT_EQ(desktop.opened(1).size(), 1);
    EXPECT_EQ(desktop.opened().front(), QUrl::fromLocalFile(path));

    // Removed while shown: the next look drops the count and keeps the path.
    ASSERT_TRUE(QDir(path).removeRecursively());
    probe.refresh(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find("itemCount")->isVisible(); }, 20000));
    EXPECT_EQ(text("folder"), "~/" + relative);
    snapshot("extra-folder-gone");

    // A file or a FIFO in the setting: no count, and nothing is handed to the desktop.
    const QString file = home.write("notes.txt", "x");
    const QString fifo = home.path("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& odd : {file, fifo}) {
        desktop.clear();
        extras().setFolderWidgetPath(odd);
        probe.refresh(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !probe.isRunning() && probe.state().kind == ProbeState::Kind::message; }, 20000));
        EXPECT_FALSE(find("itemCount")->isVisible());
        QTest::keyClick(view->window(), Qt::Key_Return);
        EXPECT_TRUE(desktop.opened().isEmpty()) << odd.toStdString();
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ExtraPanelsTest, TheBookmarksPanelAddsRefusesAndOpensOnlyWebAddresses)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    extra_panels_test::OpenedAddresses desktop;
    ASSERT_NE(open(DockWidget::bookmarks, "extra-bookmarks-empty"), nullptr) << harness.messages().join('\n').toStdString();
    BookmarkStore& bookmarks = *extras().bookmarks();
    QQuickItem* field = find("addField");
    EXPECT_EQ(field->property("placeholder").toString(), "Address, like example.com");
    EXPECT_EQ(text("emptyHint"), "Add up to six sites. Their icons come from each site and stay on this computer.");
    EXPECT_FALSE(find("warning")->isVisible());

    // Return in the empty field is a refusal like any other.
    typeIntoAdd("");
    EXPECT_TRUE(find("warning")->isVisible());
    EXPECT_EQ(text("warning"), "That is not a web address.");
    // A refused address stays to be corrected, and the warning with it while editing.
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "http://a b", "intranet"}) {
        addInput()->setProperty("text", QString());
        typeIntoAdd(QString::fromLatin1(bad));
        EXPECT_EQ(addInput()->property("text").toString(), QString::fromLatin1(bad));
        EXPECT_TRUE(find("warning")->isVisible()) << bad;
    }
    EXPECT_TRUE(bookmarks.items().isEmpty());
    snapshot("extra-bookmarks-refused");
    QTest::keyClick(view->window(), Qt::Key_Backspace);
    EXPECT_TRUE(find("warning")->isVisible());

    // Without a scheme: completed, the field empties and the warning goes.
    addInput()->setProperty("text", QString());
    typeIntoAdd("www.example.com");
    ASSERT_EQ(bookmarks.items().size(), 1);
    EXPECT_EQ(addInput()->property("text").toString(), "");
    EXPECT_FALSE(find("warning")->isVisible());
    ASSERT_TRUE(awaitRows("bookmarkRow", 1));
    QQuickItem* example = rows("bookmarkRow").front();
    EXPECT_EQ(example->property("title").toString(), "example.com");
    EXPECT_EQ(example->property("detail").toString(), "https://www.example.com");

    // Six sites, some with icons from the server and some with letters.
    icons.insert("news.example.org", Reply{200, extraPanelsIcon(Qt::darkRed)});
    icons.insert("docs.example.net", Reply{200, extraPanelsIcon(QColor("#2f6fdf"))});
    for (const char* site : {"https://news.example.org", "xn--bcher-kva.example", "docs.example.net",
                             "https://www.quorvelle-sample.test", "http://wiki.example.com/Main_Page"})
        ASSERT_TRUE(bookmarks.add(QString::fromLatin1(site))) << site;
    ASSERT_TRUE(awaitRows("bookmarkRow", 6));
    EXPECT_NE(row("bookmarkRow", "xn--bcher-kva.example"), nullptr);
    EXPECT_NE(row("bookmarkRow", "quorvelle-sample.test"), nullptr);
    EXPECT_EQ(field->property("placeholder").toString(), "Six sites at most");
    EXPECT_FALSE(REQUIRED(itemNamed(field, "addButton"))->isEnabled());
    typeIntoAdd("example.org");
    EXPECT_EQ(bookmarks.items().size(), 6);
    EXPECT_TRUE(find("warning")->isVisible());
    // A good address refused for the count is told so, not called a bad one.
    EXPECT_EQ(text("warning"), "Six sites is the most. Delete one to add another.");
    // The list's rows settle before the picture.
    QTest::qWait(400);
    snapshot("extra-bookmarks-six");
    expectInsideTheCard(DockWidget::bookmarks);

    // A click on a row opens its site; the delete control deletes without opening.
    click(row("bookmarkRow", "wiki.example.com"));
    ASSERT_EQ(desktop.opened(1).size(), 1);
    EXPECT_EQ(desktop.opened().front(), QUrl("http://wiki.example.com/Main_Page"));
    QQuickItem* news = row("bookmarkRow", "news.example.org");
    QTest::mouseMove(view->window(), news->mapToScene(QPointF(60, news->height() / 2)).toPoint());
    QQuickItem* remove = itemNamed(news, "deleteButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return remove->opacity() == 1; }, 20000));
    click(remove);
    EXPECT_EQ(bookmarks.items().size(), 5);
    EXPECT_EQ(desktop.opened().size(), 1);
    EXPECT_EQ(field->property("placeholder").toString(), "Address, like example.com");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ExtraPanelsTest, AHandEditedBookmarksFileOpensOnlyItsWebAddresses)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    home.write(".local/share/Pellandrine/bookmarks.json", R"json([
        {"id": "a0000000-0000-4000-8000-000000000001", "url": "javascript:alert(1)"},
        {"id": "a0000000-0000-4000-8000-000000000002", "url": "file:///etc/passwd"},
        {"id": "a0000000-0000-4000-8000-000000000003", "url": "https://xn--bcher-kva.example"}])json");
    extra_panels_test::OpenedAddresses desktop;
    ASSERT_NE(open(DockWidget::bookmarks, "extra-bookmarks-hand-edited"), nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_TRUE(awaitRows("bookmarkRow", 3));
    snapshot("extra-bookmarks-hand-edited");
    // Without a host the whole address is the title.
    for (const char* title : {"javascript:alert(1)", "file:///etc/passwd", "xn--bcher-kva.example"}) {
        QQuickItem* item = row("bookmarkRow", QString::fromLatin1(title));
        ASSERT_NE(item, nullptr) << title;
        click(item);
    }
    EXPECT_EQ(desktop.opened(1), QList<QUrl>({QUrl("https://xn--bcher-kva.example")}));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace

