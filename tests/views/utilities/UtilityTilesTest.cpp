/*
 * Checks the utility tiles in two ways: as QML components loaded alone with hand-written
 * properties, and inside the bar's WidgetView, bound to real models that run over fake platform
 * services. In the second way a click goes from the window to the tile, from there to its model
 * and on to a fake service. Where the service replies later, the test calls the fake's answer()
 * and then reads the tile again. The order therefore matters: host the tile, click, answer, and
 * only then compare texts, colours and recorded calls. Each view that a test receives is deleted
 * by that test.
 */
#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "clipboard/ClipboardModel.h"
#include "shell/WidgetContext.h"
#include "dock/AppModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "utilities/UtilityModels.h"

#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace utility_tiles_test {

// Searches for a plain QObject, not a QQuickItem, so a tooltip that is no visual item is found as
// well. The "<missing>" text makes an absent tooltip fail the comparison with a readable value
// instead of crashing on null.
QString toolTipOf(QQuickItem* view, const char* name)
{
    QObject* tip = view->findChild<QObject*>(QString::fromLatin1(name));
    return tip ? tip->property("text").toString() : QStringLiteral("<missing>");
}

// An absent item gives an invalid QColor, which differs from every valid colour the tests compare
// with, so a renamed item shows up as a failed expectation.
QColor colorOf(QQuickItem* view, const char* name)
{
    QQuickItem* item = itemNamed(view, QString::fromLatin1(name));
    return item ? item->property("color").value<QColor>() : QColor();
}

class UtilityTilesTest : public testing::Test {
protected:
    // Built apart: the tiles' looks for states handed to them; the bar's WidgetView is host() below.
    QQuickItem* show(const QString& type, const QVariantMap& properties, const QString& screenshot)
    {
        // A component that fails to load gives null. It has to be caught before the implicit sizes
        // are read below; callers then assert on the result and print the harness messages.
        QQuickItem* view = harness.load(type, properties);
        if (!view)
            return nullptr;
        // The tile is rendered at its own implicit size, so the picture is neither stretched nor
        // cropped by a size chosen here. An empty picture is a non-fatal failure: the view is
        // still returned and the caller's checks still run.
        EXPECT_FALSE(harness.render(view, screenshot, QSize(int(view->implicitWidth()), int(view->implicitHeight())),
                                    QStringLiteral("#1c1c1e"), 400)
                         .isEmpty());
        // The caller takes over the view and deletes it when its checks are done.
        return view;
    }

    ViewHarness harness;
};

TEST_F(UtilityTilesTest, KeepAwakeShowsACupWhileOnAndASaucerWhileOff)
{
    struct Case {
        bool isOn;
        const char* symbol;
        const char* title;
        QColor tint;
        const char* toolTip;
    };
    // The off tint is white at 0.7 opacity and the on tint is an opaque yellow. Both have full
    // red, so it is the blue and alpha comparisons below that tell the two states apart.
    const Case cases[] = {
        {true, "cup.and.heat.waves.fill", "Awake", QColor("#ffd60a"), "The computer stays awake. Click to let it sleep."},
        {false, "cup.and.saucer", "Can sleep", QColor::fromRgbF(1, 1, 1, 0.7), "Click to keep the computer and its display awake."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QQuickItem* view = show("KeepAwakeWidget", {{"isOn", c.isOn}},
                                c.isOn ? QStringLiteral("tile-keepawake-on") : QStringLiteral("tile-keepawake-off"));
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 64);
        EXPECT_EQ(REQUIRED(itemNamed(view, QStringLiteral("symbol")))->property("name").toString(), c.symbol);
        EXPECT_EQ(textOfChild(view, "title"), c.title);
        const QColor tint = colorOf(view, "symbol");
        // The channels are compared with a tolerance because one expected colour comes from 8-bit
        // hex and the other from fractions, and rounding may differ slightly between them.
        EXPECT_NEAR(tint.redF(), c.tint.redF(), 0.01);
        EXPECT_NEAR(tint.blueF(), c.tint.blueF(), 0.01);
        EXPECT_NEAR(tint.alphaF(), c.tint.alphaF(), 0.01);
        EXPECT_EQ(toolTipOf(view, "toolTip"), c.toolTip);
        delete view;
    }
}

TEST_F(UtilityTilesTest, TheVolumeTileShowsLevelMuteAndTheLevelBar)
{
    struct Case {
        const char* screenshot;
        double volume;
        bool isMuted;
        bool hasVolume;
        const char* level;
        const char* symbol;
        QColor symbolColor;
        // The expected width is the volume times the 128-point bar, but at least 6. So 0.5 gives
        // 64 and 0.4 gives 51.2, while 0.01 would give 1.28 and is raised to 6.
        double fillWidth;
        double fillOpacity;
        const char* muteToolTip;
    };
    const QColor red("#ff453a");
    const QColor white("white");
    // The rows separate states that look alike. Volume 0 without mute shows the slashed speaker in
    // white, and only mute turns it red and dims the fill to 0.35. Without a known volume the
    // level reads as a dash, yet the bar is still drawn from the number handed in, 0.6 * 128 =
    // 76.8.
    const Case cases[] = {
        {"tile-volume-50", 0.5, false, true, "50%", "speaker.wave.2.fill", white, 64, 1, "Mute"},
        {"tile-volume-33", 0.333, false, true, "33%", "speaker.wave.2.fill", white, 0.333 * 128, 1, "Mute"},
        // 20 % as the sound server stores it (13107/65536) reads as the server's tools print it.
        {"tile-volume-20", 13107.0 / 65536, false, true, "20%", "speaker.wave.2.fill", white, 13107.0 / 65536 * 128, 1, "Mute"},
        {"tile-volume-0-unmuted", 0, false, true, "0%", "speaker.slash.fill", white, 6, 1, "Mute"},
        {"tile-volume-muted", 0.4, true, true, "40%", "speaker.slash.fill", red, 0.4 * 128, 0.35, "Unmute"},
        {"tile-volume-no-volume", 0.6, false, false, "—", "speaker.wave.2.fill", white, 0.6 * 128, 1, "Mute"},
        // A tiny volume still draws a capsule of 6 points.
        {"tile-volume-0.01", 0.01, false, true, "1%", "speaker.wave.2.fill", white, 6, 1, "Mute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenshot);
        QQuickItem* view = show("VolumeWidget",
                                {{"volume", c.volume}, {"isMuted", c.isMuted}, {"hasVolume", c.hasVolume},
                                 {"deviceName", QStringLiteral("Built-in Audio Analog Stereo")}},
                                QString::fromLatin1(c.screenshot));
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 196);
        // The expected level is decoded as UTF-8 because the dash for an unknown volume is not
        // ASCII.
        EXPECT_EQ(textOfChild(view, "level"), QString::fromUtf8(c.level));
        EXPECT_EQ(textOfChild(view, "deviceName"), "Built-in Audio Analog Stereo");
        EXPECT_EQ(REQUIRED(itemNamed(view, QStringLiteral("muteSymbol")))->property("name").toString(), c.symbol);
        // rgb() leaves the alpha channel out, so only the hue of the symbol is compared here.
        // Opacity is checked on the fill instead.
        EXPECT_EQ(colorOf(view, "muteSymbol").rgb(), c.symbolColor.rgb());
        QQuickItem* fill = itemNamed(view, QStringLiteral("levelFill"));
        EXPECT_NEAR(fill->width(), c.fillWidth, 0.01);
        EXPECT_NEAR(colorOf(view, "levelFill").alphaF(), c.fillOpacity, 0.01);
        EXPECT_EQ(toolTipOf(view, "muteToolTip"), c.muteToolTip);
        delete view;
    }
    // Device names are plain text.
    QQuickItem* view = show("VolumeWidget",
                            {{"volume", 0.5}, {"isMuted", false}, {"hasVolume", true}, {"deviceName", "<b>Loud</b>"}},
                            "tile-volume-markup");
    ASSERT_NE(view, nullptr);
    // With PlainText the tags in "<b>Loud</b>" are drawn as characters. Under automatic detection
    // Qt Quick could take such a name for markup and show it in bold.
    EXPECT_EQ(
        REQUIRED(itemNamed(view, QStringLiteral("deviceName")))->property("textFormat").toInt(), int(Qt::PlainText));
    delete view;
}

TEST_F(UtilityTilesTest, TheEyedropperIsPinkWithoutAColourAndTakesThePickedOne)
{
    // A QVariant without a value stands for no colour having been picked yet, and the tile then
    // falls back to its own pink.
    QQuickItem* pink = show("ColorPickerWidget", {{"lastColor", QVariant()}}, "tile-colorpicker-pink");
    ASSERT_NE(pink, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(colorOf(pink, "symbol"), QColor("#ff375f"));
    EXPECT_EQ(textOfChild(pink, "title"), "Pick");
    delete pink;
    QQuickItem* picked = show("ColorPickerWidget", {{"lastColor", QColor(0x30, 0xd1, 0x58)}}, "tile-colorpicker-picked");
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(colorOf(picked, "symbol"), QColor(0x30, 0xd1, 0x58));
    delete picked;
}

// The tiles through the bar's widget view, on the models over fake services.
class UtilityTilesJoinTest : public testing::Test {
protected:
    // Builds the models in the order of their needs: the clipboard model takes the preferences,
    // the context takes the app model, and the colour picker takes the clipboard. Everything runs
    // on the fakes, so a test can decide when a service replies and read what it was asked.
    UtilityTilesJoinTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        settings = std::make_unique<ClipboardPreferences>(*p.defaults);
        clipboard = std::make_unique<ClipboardModel>(
            ClipboardModel::Services{*p.paths, fakes.log(), fakes.clock(), fakes.scheduler(), fakes.pasteboard(), "quorvelle"},
            *settings);
        context = std::make_unique<WidgetContext>(*model);
        context->setClipboard(*clipboard);
        // Keeps only the toast's title; the other two texts are dropped, so tests can compare
        // titles alone.
        const auto toast = [this](const QString& title, const QString&, const QString&) { toasts.append(title); };
        // The character map is listed in both fakes given to EmojiPalette, the list of
        // applications and the workspace. The emoji tile's plus button is expected to launch this
        // ID.
        fakes.installedApplications().installed = {{"org.gnome.Characters", "Characters"}};
        fakes.workspace().installed = {"org.gnome.Characters"};
        // The context takes ownership of the utility models here, so they live as long as the
        // context does. The fakes are only lent to them and have to outlive it.
        context->adoptUtilities(std::make_unique<UtilityModels>(
            std::make_unique<KeepAwake>(fakes.idleInhibitor()), std::make_unique<SoundOutput>(fakes.audio()),
            std::make_unique<ColorPicker>(fakes.screenTools(), *clipboard, toast),
            std::make_unique<EmojiPalette>(
                EmojiPalette::Services{fakes.pasteboard(), fakes.installedApplications(), fakes.workspace()}, toast)));
        // Stands in for the translation panel by recording which bar entry asked. Called without
        // arguments, value(0) yields an empty QVariant and so a null QUuid would be recorded,
        // which a test would notice.
        context->registerAction("translate.toggle", [this](const QVariantList& arguments) {
            translated.append(arguments.value(0).toUuid());
        });
        context->registerAction("screennotes.capture", [this](const QVariantList&) { ++captures; });
    }

    // The tile at the foot of a window of `height`, as on the bar, with room above it for a tooltip.
    QQuickItem* host(const QString& kind, const QString& itemID, bool isPreview = false, int width = 200,
                     int height = 60)
    {
        // QString::arg replaces the lowest-numbered marker first, so the kind fills %1 although %2
        // and %3 come earlier in the text. The context is a required property and must be among
        // the initial properties or the item cannot be created. The y binding keeps the tile 60
        // points from the bottom: at height 160 it starts at 100, at the default height at 0.
        QQuickItem* item = harness.load(
            QStringLiteral("import QtQuick\nimport Quorvelle\nItem {\n"
                           " required property WidgetContext context\n property bool preview\n property string entry\n"
                           " width: %2; height: %3\n"
                           " WidgetEnvironment.widgetsActive: true\n"
                           " WidgetView { objectName: \"tile\"; widget: \"%1\"; context: parent.context;"
                           " isPreview: parent.preview; itemID: parent.entry; y: parent.height - 60 }\n}")
                .arg(kind)
                .arg(width)
                .arg(height),
            {{"context", QVariant::fromValue(context.get())}, {"preview", isPreview}, {"entry", itemID}});
        // Rendering is skipped for a null item, which goes back to the caller to be asserted on.
        // The result of the rendering is not checked here.
        if (item)
            harness.render(item, QStringLiteral("tile-join-") + kind + (isPreview ? "-preview" : ""),
                           QSize(width, height), QStringLiteral("#1c1c1e"), 400);
        return item;
    }
    // Mouse events are sent in window coordinates, so the point is mapped from the item to the
    // scene first. The item must already belong to a window, otherwise there is nothing to send
    // the event to.
    static void clickAt(QQuickItem* item, QPointF point)
    {
        QTest::mouseClick(item->window(), Qt::LeftButton, {}, item->mapToScene(point).toPoint());
    }
    static void click(QQuickItem* item) { clickAt(item, QPointF(item->width() / 2, item->height() / 2)); }

    // Members are destroyed in reverse order, which this list relies on. The harness is last and
    // goes first, taking views away before their models. The context goes before the clipboard,
    // the preferences and the app model it was built on, and the fakes and their home directory
    // outlast them all.
    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<ClipboardPreferences> settings;
    std::unique_ptr<ClipboardModel> clipboard;
    std::unique_ptr<WidgetContext> context;
    QStringList toasts;
    QList<QUuid> translated;
    int captures = 0;
    ViewHarness harness;
};

TEST_F(UtilityTilesJoinTest, TheVolumeTileRefreshesWhenShownAndAClickOnTheBarSetsTheVolume)
{
    // The output starts at 20% and muted, so the first texts can only be right if the tile has
    // read this device.
    fakes.audio().sink = AudioDevice{"alsa_output.pci", "Built-in Audio", true, 0.2, true, true};
    QQuickItem* item = host("volume", QUuid::createUuid().toString());
    ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
    // The condition itself calls answer(), so the poll that finds a question waiting also delivers
    // the reply. The level can be read right afterwards without another wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fakes.audio().answer() > 0; }, 3000)) << "the tile refreshes when shown";
    EXPECT_EQ(textOfChild(item, "level"), "20%");
    EXPECT_EQ(
        REQUIRED(itemNamed(item, QStringLiteral("muteSymbol")))->property("name").toString(), "speaker.slash.fill");

    // x = 64 on the 128-point bar: half, and the muted output is unmuted.
    clickAt(itemNamed(item, QStringLiteral("levelArea")), QPointF(64, 8));
    // The click results in two writes, the volume and then the mute state, and the replies are
    // handed over in two rounds before anything is compared.
    fakes.audio().answer();
    fakes.audio().answer();
    // Stops the test before writes[0] and writes[1] are read, in case fewer than two writes
    // arrived.
    ASSERT_GE(fakes.audio().writes.size(), 2);
    EXPECT_EQ(fakes.audio().writes[0].what, "volume");
    EXPECT_DOUBLE_EQ(fakes.audio().writes[0].value, 0.5);
    EXPECT_EQ(fakes.audio().writes[1].what, "mute");
    EXPECT_EQ(textOfChild(item, "level"), "50%");
    EXPECT_EQ(
        REQUIRED(itemNamed(item, QStringLiteral("muteSymbol")))->property("name").toString(), "speaker.wave.2.fill");

    // The far trailing edge: full.
    clickAt(itemNamed(item, QStringLiteral("levelArea")), QPointF(127, 8));
    fakes.audio().answer();
    fakes.audio().answer();
    EXPECT_NEAR(fakes.audio().writes.last().value, 1.0, 0.01);

    // The output was unmuted by the first click on the bar, so this click must mute it. Mute is
    // recorded as a number like the volume, with 1.0 for on, hence the comparison below.
    click(itemNamed(item, QStringLiteral("muteButton")));
    fakes.audio().answer();
    fakes.audio().answer();
    EXPECT_EQ(fakes.audio().writes.last().what, "mute");
    EXPECT_EQ(fakes.audio().writes.last().value, 1.0);
    EXPECT_EQ(
        REQUIRED(itemNamed(item, QStringLiteral("muteSymbol")))->property("name").toString(), "speaker.slash.fill");
    harness.grab(QStringLiteral("tile-join-volume-muted"));
    delete item;
}

TEST_F(UtilityTilesJoinTest, KeepAwakeColourPickerAndEmojiActOnTheirModels)
{
    QQuickItem* awake = host("keepAwake", QUuid::createUuid().toString(), false, 80);
    ASSERT_NE(awake, nullptr) << harness.messages().join('\n').toStdString();
    click(itemNamed(awake, QStringLiteral("button")));
    // The title is read only after the inhibitor has granted the request. Switching off again
    // needs no reply: the second click changes the title at once and gives the one inhibition
    // back.
    fakes.idleInhibitor().answer(true);
    EXPECT_EQ(textOfChild(awake, "title"), "Awake");
    click(itemNamed(awake, QStringLiteral("button")));
    EXPECT_EQ(textOfChild(awake, "title"), "Can sleep");
    EXPECT_EQ(fakes.idleInhibitor().releases, 1);
    delete awake;

    QQuickItem* picker = host("colorPicker", QUuid::createUuid().toString(), false, 80);
    ASSERT_NE(picker, nullptr);
    click(itemNamed(picker, QStringLiteral("button")));
    // The click leaves a pick waiting, and this reply ends it. The channels 5E, 5C and E6 become
    // the upper-case hex text in the toast, and the symbol takes the same colour. Comparing the
    // entire toast list also shows that keeping awake raised no toast.
    fakes.screenTools().answer(QColor(0x5e, 0x5c, 0xe6));
    EXPECT_EQ(toasts, QStringList{"Copied #5E5CE6"});
    EXPECT_EQ(colorOf(picker, "symbol"), QColor(0x5e, 0x5c, 0xe6));
    harness.grab(QStringLiteral("tile-join-colorPicker-picked"));
    delete picker;

    QQuickItem* emoji = host("emoji", QUuid::createUuid().toString(), false, 160);
    ASSERT_NE(emoji, nullptr);
    click(itemNamed(emoji, QStringLiteral("emoji7")));
    // The heart is two code points, U+2764 and the variation selector U+FE0F that asks for the
    // coloured emoji form. Both have to reach the pasteboard, or other programs may paste a plain
    // text heart.
    EXPECT_EQ(fakes.pasteboard().text(), QStringLiteral("\u2764\uFE0F"));
    click(itemNamed(emoji, QStringLiteral("plus")));
    EXPECT_EQ(fakes.workspace().launched, QStringList{"org.gnome.Characters"});
    EXPECT_EQ(toolTipOf(emoji, "plusToolTip"), "All emoji and symbols");
    delete emoji;
}

TEST_F(UtilityTilesJoinTest, TranslateOpensForItsBarEntryAndScreenNotesCaptures)
{
    const QUuid entry = QUuid::createUuid();
    // The entry travels as text without braces and is parsed back to a QUuid in the registered
    // action, so equality below shows that the tile passed on its own itemID.
    QQuickItem* translate = host("translate", entry.toString(QUuid::WithoutBraces), false, 80);
    ASSERT_NE(translate, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(textOfChild(translate, "title"), "Translate");
    EXPECT_EQ(colorOf(translate, "symbol"), QColor("#40cbe0"));
    EXPECT_EQ(toolTipOf(translate, "toolTip"), "Translate the text on the clipboard");
    click(itemNamed(translate, QStringLiteral("tile")));
    EXPECT_EQ(translated, QList<QUuid>{entry});
    delete translate;

    // A preview has no bar entry: a click asks for nothing.
    QQuickItem* preview = host("translate", QString(), true, 80);
    ASSERT_NE(preview, nullptr);
    click(itemNamed(preview, QStringLiteral("tile")));
    // Still one, the click on the bar's tile above; the preview added none.
    EXPECT_EQ(translated.size(), 1);
    delete preview;

    QQuickItem* notes = host("screenNotes", QUuid::createUuid().toString(), false, 80);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(textOfChild(notes, "title"), "Notes");
    // Compared by name, which has 8 bits per channel, because a colour built from fractions
    // carries finer values than one built from hex.
    EXPECT_EQ(colorOf(notes, "symbol").name(), QColor::fromRgbF(1.0, 0.32, 0.24).name());
    EXPECT_EQ(toolTipOf(notes, "toolTip"), "Capture the screen and add notes (Ctrl+Alt+Super+N)");
    click(itemNamed(notes, QStringLiteral("tile")));
    EXPECT_EQ(captures, 1);
    delete notes;
}

// The panel or capture a click opens stands over the tile, where the pointer still rests: the
// tile's tooltip goes with the click and stays away until the pointer leaves and comes back.
TEST_F(UtilityTilesJoinTest, AClickPutsTheTilesTooltipAway)
{
    for (const char* kind : {"translate", "screenNotes"}) {
        SCOPED_TRACE(kind);
        // The extra width leaves free space to the right of the tile for the pointer, and the
        // extra height puts 100 points above it for the tooltip.
        QQuickItem* view =
            host(QString::fromLatin1(kind), QUuid::createUuid().toString(QUuid::WithoutBraces), false, 300, 160);
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        QObject* tip = view->findChild<QObject*>(QStringLiteral("toolTip"));
        ASSERT_NE(tip, nullptr);
        const auto opened = [tip] { return tip->property("opened").toBool(); };
        QQuickItem* tile = itemNamed(view, QStringLiteral("tile"));
        const QPoint over = tile->mapToScene(QPointF(32, 28)).toPoint();
        const QPoint beside = tile->mapToScene(QPointF(tile->width() + 40, tile->height() / 2)).toPoint();
        // Starting beside the tile makes the next move a real entry into it, which is what begins
        // the hover.
        QTest::mouseMove(view->window(), beside);
        QTest::mouseMove(view->window(), over);
        ASSERT_TRUE(QTest::qWaitFor(opened, 3000)) << "no tooltip while the pointer rests on the tile";

        // The click lands on the very point the pointer rests on, so the tooltip cannot close
        // merely because the pointer left the tile.
        QTest::mouseClick(view->window(), Qt::LeftButton, {}, over);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !opened(); }, 3000)) << "the tooltip stayed after the click";
        // Resting on, and moving within, the tile: twice the tooltip's delay without it.
        QTest::mouseMove(view->window(), over + QPoint(4, 4));
        // That something does not happen cannot be polled for, so the full time has to pass before
        // the check.
        QTest::qWait(1200);
        EXPECT_FALSE(opened()) << "the tooltip came back under what the click opened";

        QTest::mouseMove(view->window(), beside);
        QTest::mouseMove(view->window(), over);
        EXPECT_TRUE(QTest::qWaitFor(opened, 3000)) << "no tooltip after the pointer came back";
        delete view;
    }
    // One click was sent per kind, so one entry and one capture are expected in total. The pointer
    // moves around the clicks must not have triggered either action.
    EXPECT_EQ(translated.size(), 1);
    EXPECT_EQ(captures, 1);
}

TEST_F(UtilityTilesJoinTest, TheGalleryShowsTheTilesAndAsksAndDoesNothing)
{
    for (const char* kind : {"keepAwake", "volume", "colorPicker", "emoji"}) {
        SCOPED_TRACE(kind);
        // An empty itemID and isPreview set are how a tile is hosted for the gallery, where it
        // belongs to no bar entry.
        QQuickItem* item = host(QString::fromLatin1(kind), QString(), true);
        ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
        QQuickItem* tile = itemNamed(item, QStringLiteral("tile"));
        EXPECT_GT(tile->implicitWidth(), 0);
        click(tile);
        delete item;
    }
    // Zero questions means the volume tile did not even refresh on being shown, unlike on the bar.
    // The other fakes are checked for requests left by the clicks: no inhibition asked for, no
    // colour pick waiting and no toast.
    EXPECT_EQ(fakes.audio().sinkQuestions, 0);
    EXPECT_TRUE(fakes.idleInhibitor().asked.isEmpty());
    EXPECT_TRUE(fakes.screenTools().pending.isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
}

} // namespace utility_tiles_test
