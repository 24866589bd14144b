/*
 * Drives a widget context, made on a model with fake platform services, the way tiles and the bar
 * do. Some tests send it toasts, settings requests and named actions, and read from local lists
 * what got through and which warnings were given. Others report tile frames and bar limits and
 * check what is kept or signalled. The last group makes no context at all: it checks tile
 * declarations against the widget catalogue, a room's module and the properties in the context's
 * meta-object, and compares the exact fault texts.
 */
#include "shell/WidgetContext.h"

#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "dock/AppModel.h"
#include "dock/TileViews.h"

#include <PellandrineCore/dock/DockWidget.h>

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::DockWidget;

namespace {

class WidgetContextTest : public testing::Test {
protected:
    WidgetContextTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services { *p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem });
        context = std::make_unique<WidgetContext>(*model);
    }

    // The order of the members matters: the fakes are made on the home, then the constructor makes
    // the model from the fakes' services and the context from the model. Destruction runs the
    // other way, so nothing goes before what was built on it.
    TempHome home;
    FakePlatform fakes { home };
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
};

TEST_F(WidgetContextTest, TheBarsServicesDoNothingUntilInstalledThenReachTheirTargets)
{
    // Not installed: nothing happens, nothing breaks.
    context->showToast("Copied", "", "doc.on.doc");
    context->openSettings("weather", "a0000000-0000-4000-8000-000000000001");

    QStringList calls;
    context->setShowToast([&](const QString& title, const QString& detail, const QString& symbol) {
        calls << "toast " + title + "|" + detail + "|" + symbol;
    });
    context->setOpenSettings([&](DockWidget widget, const QUuid& id) {
        calls << "settings " + widget.rawValue() + " " + id.toString(QUuid::WithoutBraces);
    });

    context->showToast("Copied", "", "doc.on.doc");
    context->openSettings("weather", "a0000000-0000-4000-8000-000000000001");
    // The empty detail shows as nothing between the two bars, and the identifier has no braces
    // because the handler asks for that form. The two calls made before the setters must not turn
    // up here.
    EXPECT_EQ(calls,
        (QStringList { "toast Copied||doc.on.doc", "settings weather a0000000-0000-4000-8000-000000000001" }));
}

TEST_F(WidgetContextTest, ViewsAskingWithBadKindsOrIdentifiersAskForNothing)
{
    // The handler is installed, so a count of 0 means each of the four requests was stopped before
    // it. Two have a good identifier and a bad kind, two the reverse, so either part is refused on
    // its own.
    int settings = 0;
    context->setOpenSettings([&](DockWidget, const QUuid&) { ++settings; });
    const QString id = QStringLiteral("a0000000-0000-4000-8000-000000000001");
    context->openSettings("Weather", id);   // not a raw value
    context->openSettings("sundial", id);   // no such kind
    context->openSettings("weather", "");   // a gallery preview has no entry
    context->openSettings("weather", "x");
    EXPECT_EQ(settings, 0);
}

// The warnings told while a test runs, beside the usual output.
QStringList toldWarnings;
// What was installed before tellWarnings: messages are passed on to it, and the fixture's
// destructor puts it back.
QtMessageHandler outputHandler = nullptr;

// A message handler is a plain function pointer and can capture nothing, so the two variables
// above have to live at namespace scope. Messages of other types are passed on but not kept.
void tellWarnings(QtMsgType type, const QMessageLogContext& where, const QString& message)
{
    if (type == QtWarningMsg)
        toldWarnings.append(message);
    if (outputHandler)
        outputHandler(type, where, message);
}

class WidgetContextActionsTest : public WidgetContextTest {
protected:
    WidgetContextActionsTest()
    {
        toldWarnings.clear();
        outputHandler = qInstallMessageHandler(tellWarnings);
    }
    ~WidgetContextActionsTest() override { qInstallMessageHandler(outputHandler); }
};

// A tile asks by name, with what it hands over; a name nobody registered is told, never passed over.
TEST_F(WidgetContextActionsTest, ANamedActionRunsWithItsArgumentsAndAnUnknownNameIsTold)
{
    QStringList calls;
    // Makes an action that writes its name and arguments, such as "buddy.ask(what is running?,
    // 2)". The name is captured by copy because the action runs after record has returned, the
    // list by reference so that all actions write to one place.
    const auto record = [&](const QString& name) {
        return [&calls, name](const QVariantList& arguments) {
            QStringList texts;
            for (const QVariant& argument : arguments)
                texts << argument.toString();
            calls << name + "(" + texts.join(", ") + ")";
        };
    };
    ASSERT_TRUE(context->registerAction("clipboard.toggle", record("clipboard.toggle")));
    ASSERT_TRUE(context->registerAction("buddy.ask", record("buddy.ask")));

    struct Case {
        const char* what;
        QString name;
        QVariantList arguments;
        bool ran;
        QStringList calls;
    };
    const QList<Case> cases {
        { "no arguments", "clipboard.toggle", {}, true, { "clipboard.toggle()" } },
        { "arguments as handed over", "buddy.ask", { "what is running?", 2 }, true,
            { "buddy.ask(what is running?, 2)" } },
        { "a misspelt name", "clipboard.open", {}, false, {} },
        { "a name in another case", "Clipboard.toggle", {}, false, {} },
        { "a room without its verb", "clipboard", {}, false, {} },
        { "no name", "", { "what is running?" }, false, {} },
    };
    for (const Case& c : cases) {
        calls.clear();
        toldWarnings.clear();
        EXPECT_EQ(context->act(c.name, c.arguments), c.ran) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
        if (c.ran) {
            EXPECT_TRUE(toldWarnings.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(toldWarnings.size(), 1) << c.what;
            EXPECT_TRUE(toldWarnings.first().contains("no bar action is registered as " + c.name)) << c.what;
        }
    }
}

// Two features claiming one name, or a registration with nothing to run, is a wiring fault: told,
// refused, and the first action stays.
TEST_F(WidgetContextActionsTest, ASecondRegistrationOfANameIsRefusedAndTheFirstStays)
{
    QStringList calls;
    ASSERT_TRUE(context->registerAction("agents.toggle", [&](const QVariantList&) { calls << "first"; }));
    EXPECT_FALSE(context->registerAction("agents.toggle", [&](const QVariantList&) { calls << "second"; }));
    ASSERT_EQ(toldWarnings.size(), 1);
    EXPECT_TRUE(toldWarnings.first().contains("agents.toggle is registered already"))
        << toldWarnings.first().toStdString();
    // The list is still empty here, so a lone "first" shows that the refused action did not take
    // over and that registering runs nothing.
    EXPECT_TRUE(context->act("agents.toggle"));
    EXPECT_EQ(calls, QStringList { "first" });

    toldWarnings.clear();
    EXPECT_FALSE(context->registerAction("buddy.toggleInbox", {}));
    EXPECT_EQ(toldWarnings.size(), 1);
    EXPECT_FALSE(context->hasAction("buddy.toggleInbox"));
    // A name refused for want of an action stays free for the real one.
    EXPECT_TRUE(context->registerAction("buddy.toggleInbox", [&](const QVariantList&) { calls << "inbox"; }));
    EXPECT_TRUE(context->act("buddy.toggleInbox"));
    EXPECT_EQ(calls, (QStringList { "first", "inbox" }));
}

TEST_F(WidgetContextTest, TileFramesAreKeptAsTheBarDrawsThem)
{
    const QString first = QStringLiteral("a0000000-0000-4000-8000-000000000001");
    const QString second = QStringLiteral("a0000000-0000-4000-8000-000000000002");
    // The third key is no UUID, so its frame is dropped and two of three remain. At scale 1 a
    // frame comes back unchanged.
    context->recordTileFrames({ { first, QRectF(0, 0, 60, 56) }, { second, QRectF(68, 0, 80, 56) },
                                  { "not an id", QRectF(0, 0, 1, 1) } },
        1);
    ASSERT_EQ(context->tileFrames().size(), 2);
    EXPECT_EQ(context->tileFrames().value(QUuid(second)), QRectF(68, 0, 80, 56));

    // A scaled bar: frames are recorded as drawn, and the next report replaces them all.
    context->recordTileFrames({ { second, QRectF(68, 0, 80, 56) } }, 0.8);
    ASSERT_EQ(context->tileFrames().size(), 1);
    const QRectF drawn = context->tileFrames().value(QUuid(second));
    EXPECT_DOUBLE_EQ(drawn.x(), 52.8);
    EXPECT_DOUBLE_EQ(drawn.width(), 64);
}

TEST_F(WidgetContextTest, BarLimitsTellOnlyOfRealChanges)
{
    BarLimits& limits = context->barLimits();
    EXPECT_EQ(limits.maxLength(), BarLimits::noLimit);
    EXPECT_EQ(limits.fitScale(984, limits.maxLength()), 1);
    QSignalSpy changed(&limits, &BarLimits::maxLengthChanged);
    limits.setMaxLength(800);
    // Setting 800 again changes nothing, so the count stays at the one signal from the first call.
    limits.setMaxLength(800);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_DOUBLE_EQ(limits.fitScale(984, limits.maxLength()), 0.8);
    limits.setMaxLength(500);
    // The plain ratio 500 / 984 is about 0.51, yet 0.6 is expected: the scale does not follow the
    // limit all the way down.
    EXPECT_DOUBLE_EQ(limits.fitScale(984, limits.maxLength()), 0.6);
}

// Every room's tile declarations as the application makes them: each view and pane a type of its
// room's module, each model a property of this context, no kind twice. A fault fails naming its kind.
TEST(WidgetContextTileDeclarations, EveryDeclarationHolds)
{
    // Asserted first, so that a run in which the declarations were never made stops here with that
    // message and does not go on to the fault list.
    ASSERT_EQ(TileViews().viewOf(QStringLiteral("weather")), QStringLiteral("qrc:/Quorvelle/Weather/qml/TileWeather.qml"))
        << "the rooms' declarations were not made";
    const QStringList faults = TileViews::faults(WidgetContext::staticMetaObject);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(WidgetContextTileDeclarations, AFaultyDeclarationIsNamed)
{
    struct Case {
        const char* what;
        // The cases below fill the fields in this order: kind, view, the view's models, settings
        // pane, the pane's models. Model names are separated by spaces, and a trailing ? marks a
        // model that may be missing. Its name must still be a property, as the misspelt
        // "calender?" shows, and the fault gives it without the mark.
        QList<TileDeclaration> declarations;
        QStringList faults;
    };
    const QList<Case> cases {
        { "sound", { { "weather", "TileWeather", "weather calendar?", "WeatherSettingsPane", "weather" } }, {} },
        { "a misspelt model", { { "weather", "TileWeather", "wether" } },
            { "weather: the widget context has no model named wether" } },
        { "a misspelt model that may be missing", { { "sun", "TileSun", "weather calender?" } },
            { "sun: the widget context has no model named calender" } },
        { "a misspelt pane's model", { { "weather", "TileWeather", "", "WeatherSettingsPane", "weathers" } },
            { "weather: the widget context has no model named weathers" } },
        { "a view that is not there", { { "weather", "TileWether", "weather" } },
            { "weather: its view TileWether is no view of Quorvelle.Weather" } },
        { "a view of another room's module", { { "weather", "TileStopwatch", "weather" } },
            { "weather: its view TileStopwatch is no view of Quorvelle.Weather" } },
        { "a file named for a type", { { "weather", "qml/TileWeather.qml", "weather" } },
            { "weather: its view qml/TileWeather.qml is no view of Quorvelle.Weather" } },
        { "a pane that is not there", { { "weather", "TileWeather", "", "WeatherPane" } },
            { "weather: its settings pane WeatherPane is no view of Quorvelle.Weather" } },
        { "a pane's models without a pane", { { "weather", "TileWeather", "", "", "weather" } },
            { "weather: names models for a settings pane it does not have" } },
        { "a kind the catalogue lacks", { { "uptme", "TileSun" } },
            { "uptme: no kind of the widget catalogue; the bar never asks for it" } },
        { "a kind in another case", { { "Sun", "TileSun" } },
            { "Sun: no kind of the widget catalogue; the bar never asks for it" } },
        { "a kind declared twice",
            { { "sun", "TileSun", "weather" }, { "sun", "TileSunn", "" } },
            { "sun: declared twice; the bar keeps whichever room declared it first",
              "sun: its view TileSunn is no view of Quorvelle.Weather" } },
    };
    // Every case is judged as a declaration of Quorvelle.Weather, and the lists are compared in
    // order. In the last case the second entry gives two faults, the repeated kind and then its
    // view, so a repeat does not end the checks on that entry.
    for (const Case& c : cases)
        EXPECT_EQ(TileViews::faultsIn("Quorvelle.Weather", c.declarations, WidgetContext::staticMetaObject), c.faults)
            << c.what;
}

// A catalogue kind no room declares is a tile the bar silently never draws.
TEST(WidgetContextTileDeclarations, ACatalogueKindNoRoomDeclaresIsNamed)
{
    // toLatin1 returns a temporary, and the declarations are filled from constData(). Keeping the
    // arrays here, unchanged after this loop, keeps those pointers valid to the end of the test.
    QList<QByteArray> kinds;
    for (const pellandrine::DockWidget widget : pellandrine::DockWidget::allCases())
        kinds.append(widget.rawValue().toLatin1());
    QList<TileDeclaration> declarations;
    for (const QByteArray& kind : kinds) {
        // The declarations all name the same view, yet only the two kinds left out are expected
        // below: the check goes by kind alone.
        if (kind != "uptime" && kind != "quote")
            declarations.append(TileDeclaration { kind.constData(), "TileUptime" });
    }
    EXPECT_EQ(TileViews::undeclaredIn(declarations),
        (QStringList { "uptime: no room declares its tile; the bar draws nothing for it",
            "quote: no room declares its tile; the bar draws nothing for it" }));
    declarations.append(TileDeclaration { "uptime", "TileUptime" });
    declarations.append(TileDeclaration { "quote", "TileQuote" });
    EXPECT_TRUE(TileViews::undeclaredIn(declarations).isEmpty());
}

} // namespace
