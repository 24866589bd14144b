/*
 * Checks how the Buddy inbox looks and behaves, at two levels. One fixture loads the bare layout
 * with lists made by the test and runs its entrance through a Presentation on a fake scheduler.
 * The other opens the inbox through a real notice center on fake platform services and sends it
 * keys and clicks. Layout tests load the view, present it and only then take pictures, since the
 * parts start out transparent and fade in. Items are found by object name or by text, and a test
 * ends by checking that the harness collected no messages.
 */
#include "support/FakeAppIconSource.h"
#include "support/FakeNoticeBar.h"
#include "support/FakeNoticePopover.h"
#include "support/FakePlatform.h"
#include "support/FakeScheduler.h"
#include "support/FakeShownWindow.h"
#include "support/ItemTree.h"
#include "support/ManualAnimationDriver.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "dock/Presentation.h"
#include "shell/WidgetContext.h"
#include "notices/BuddyNoticeCenter.h"
#include "dock/kit/AppIcons.h"
#include "dock/AppModel.h"
#include "buddy/BuddyPreferences.h"
#include "dock/AppSettings.h"
#include "dock/kit/IconImageProvider.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// Builds one note in the map form the layout reads. Every field is filled, so a test that wants a
// row without buttons passes an empty action list rather than leaving the key out.
QVariantMap inboxNotice(const QString& id, const QString& rule, const QString& title, const QString& detail,
                        const QStringList& actions, const QString& time = QStringLiteral("09:41"))
{
    QVariantList list;
    // The layout takes each action as a map with a title, not as a bare string, so the strings are
    // wrapped one by one and keep their order: the first becomes noticeAction0, the second
    // noticeAction1.
    for (const QString& action : actions)
        list.append(QVariantMap{{QStringLiteral("title"), action}});
    return {{QStringLiteral("id"), id},          {QStringLiteral("rule"), rule},
            {QStringLiteral("title"), title},    {QStringLiteral("detail"), detail},
            {QStringLiteral("actions"), list},   {QStringLiteral("time"), time}};
}

// Builds one session's group for the digest card. The desktop ID decides whether an installed
// application's icon can be found; the kind stays empty when a test does not care about the glyph
// drawn in its place.
QVariantMap digestEntry(const QString& sessionID, const QString& desktopID, const QString& heading,
                        const QStringList& lines, const QString& kind = QString())
{
    return {{QStringLiteral("sessionID"), sessionID},
            {QStringLiteral("desktopID"), desktopID},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("heading"), heading},
            {QStringLiteral("lines"), lines}};
}

// A dozen notes of the kinds Buddy makes, newest first.
QVariantList twelveNotices()
{
    // Six patterns, each used twice below. Their shared ID is only a placeholder that the loop
    // overwrites. The fifth and sixth have no actions, which the test of rows without buttons
    // relies on.
    const QVariantMap kinds[] = {
        inboxNotice("n", "agentNeedsInput", "Cursor needs your input", "shop · Allow the migration to run?",
                    {"Open", "Snooze 15 min"}),
        inboxNotice("n", "agentFinished", "Claude Code finished", "pellandrine · ran 12 min", {"Open"}),
        inboxNotice("n", "meetingSoon", "Stand-up in 5 min", "Video call with the team", {"Join"}),
        inboxNotice("n", "claudeLimit", "Claude limit at 90%", "Resets at 14:00", {"Snooze 60 min"}),
        inboxNotice("n", "water", "Time for water", "2 glasses today", {}),
        inboxNotice("n", "cpuHigh", "Processor busy", "Load has stayed above 90% for 5 minutes", {}),
    };
    QVariantList list;
    for (int i = 0; i < 12; ++i) {
        QVariantMap notice = kinds[i % 6];
        // The IDs run from n0 to n11, so the two notes made from one pattern still differ.
        notice[QStringLiteral("id")] = QStringLiteral("n%1").arg(i);
        // Times fall as the index grows, to keep the newest first: index 0 gives 9:50, 5 gives
        // 9:30, 6 gives 8:26 and 11 gives 8:06. The minutes are padded to two digits, the hour is
        // not.
        notice[QStringLiteral("time")] = QStringLiteral("%1:%2").arg(9 - i / 6).arg(50 - 4 * i, 2, 10, QLatin1Char('0'));
        list.append(notice);
    }
    return list;
}

// Two sessions: the first carries the caller's lines, the second has one fixed line. Only the
// second one's desktop ID matches the icon the fixture installs, so one card shows both kinds of
// icon.
QVariantList oneDigest(const QStringList& lines)
{
    return {digestEntry("claude:a", "claude-code.desktop", "Claude Code · pellandrine", lines, "claudeCode"),
            digestEntry("cursor:b", "cursor", "Cursor · site", {"Waiting for you · Allow the network?"}, "cursor")};
}

// The layout alone, fed by the test.
class BuddyInboxLayoutTest : public testing::Test {
protected:
    BuddyInboxLayoutTest()
    {
        // Cursor is installed; Claude Code has no application here.
        iconSource.installSquare(QStringLiteral("cursor"), QColor("#3a7bd5"));
        // The QML engine takes ownership of the provider, hence the bare new without a delete. It
        // is registered before any view is loaded, so the first icon request already finds it.
        harness.engine().addImageProvider(IconImageProvider::appProviderId, new IconImageProvider(icons));
    }
    ~BuddyInboxLayoutTest() override
    {
        // A view without a QObject parent has no other owner. It is deleted here, in the
        // destructor's body, while the presentation and the harness it uses still exist; members
        // are destroyed only after the body.
        if (view && !view->parent())
            delete view;
    }

    // Replaces the view of the fixture, so a test may call it several times in a loop. The
    // presentation is the same object for each view, and pointers to items of the earlier view are
    // invalid afterwards.
    QQuickItem* load(const QVariantList& notices, const QVariantList& digest, const QString& since)
    {
        // The view of the previous round goes first, or the pointer to it would be lost when the
        // new one is stored.
        if (view && !view->parent())
            delete view;
        // Built apart: the inbox's layout for notices handed to it; the popover's view is checked below.
        view = harness.load(QStringLiteral("BuddyInboxLayout"),
                            {{"notices", notices},
                             {"digest", digest},
                             {"digestSince", since},
                             {"presentation", QVariant::fromValue(&presentation)}});
        return view;
    }
    // Starts the entrance. The 100 ms pass on the fake scheduler, not in real time, and are enough
    // for the presentation to count its content as shown. The fades that follow are animations,
    // which shoot() waits for.
    void present()
    {
        presentation.present(window, true);
        scheduler.advance(100ms);
    }
    // Renders once every part has come in.
    void shoot(const QString& name)
    {
        // Rendering comes first because it puts the view into a window of the popover's size. Its
        // picture may catch the parts half faded, so it only has to exist; the grab after the wait
        // takes the same name. A failed ASSERT leaves this function, not the test that called it.
        ASSERT_FALSE(harness.render(view, name, QSize(380, 430), QStringLiteral("#7a8a99")).isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([this] { return settled(); }, 20000));
        ASSERT_FALSE(harness.grab(name).isEmpty());
    }
    // Tells whether the entrance is over: the view's own progress has reached 1, and each visible
    // part is opaque and back at its place. It needs a loaded view.
    [[nodiscard]] bool settled() const
    {
        if (view->property("entrance").toDouble() != 1.0)
            return false;
        // Staged parts are recognised by having a delay property, since reading a property an item
        // lacks gives an invalid value. Hidden parts are passed over, as they may never finish an
        // entrance.
        for (QQuickItem* part : itemsWhere(view, [](QQuickItem* item) { return item->property("delay").isValid(); }))
            if (part->isVisible() && (part->opacity() != 1.0 || part->property("offset").toDouble() != 0.0))
                return false;
        return true;
    }
    [[nodiscard]] bool shows(const char* name) const
    {
        // An item that was never built counts as not shown, so EXPECT_FALSE(shows(...)) accepts
        // both a hidden item and a missing one. Visibility takes the parents into account, while
        // the opacity is the item's own.
        QQuickItem* item = itemNamed(view, QString::fromLatin1(name));
        return item && item->isVisible() && item->opacity() > 0;
    }

    // Order matters from here on: the icons are built on the source and the presentation on the
    // scheduler, so each must follow what it refers to. The harness comes after them and is
    // therefore destroyed before them.
    FakeAppIconSource iconSource;
    AppIcons icons{iconSource};
    FakeScheduler scheduler;
    FakeShownWindow window;
    Presentation presentation{scheduler};
    ViewHarness harness;
    // Not a smart pointer, because the view may or may not have a parent that owns it; load() and
    // the destructor delete it only when it has none.
    QQuickItem* view = nullptr;
};

TEST_F(BuddyInboxLayoutTest, EmptyTheInboxIsQuietWithoutAClearButton)
{
    ASSERT_TRUE(load({}, {}, QString())) << harness.messages().join('\n').toStdString();
    present();
    shoot(QStringLiteral("inbox-empty"));
    EXPECT_TRUE(shows("emptyState"));
    EXPECT_TRUE(itemWithText(view, "All quiet"));
    EXPECT_TRUE(itemWithText(view, "Buddy speaks up when an agent needs you, a meeting starts or a limit is near."));
    EXPECT_FALSE(shows("clearButton"));
    // The list gives way to the empty state, but the close button and the question field stay
    // usable without any notes.
    EXPECT_FALSE(shows("list"));
    EXPECT_TRUE(shows("closeButton"));
    EXPECT_TRUE(shows("field"));
    EXPECT_EQ(
        REQUIRED(itemNamed(view, "field"))->property("placeholderText").toString(), QStringLiteral("Ask Buddy\u2026"));
    // The card fills the popover; the field is 42 high, 16 in from the bottom.
    EXPECT_EQ(REQUIRED(itemNamed(view, "card"))->size(), QSizeF(380, 430));
    QQuickItem* field = itemNamed(view, "questionField");
    EXPECT_EQ(field->height(), 42);
    // The point (0, height) is the field's lower left corner, so in the view's coordinates it must
    // lie at 414, within half a pixel.
    EXPECT_NEAR(field->mapToItem(view, QPointF(0, field->height())).y(), 430 - 16, 0.5);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(BuddyInboxLayoutTest, TheDigestCardShowsTheLastThreeLinesAndItsStartOnlyWhenThereIsOne)
{
    // Three lines, as the center's cut would leave them. The layout is expected to draw what it
    // gets, which the count of digest lines in the first group confirms.
    const QStringList lastThree = {"Started working", "Waiting for you · Run the tests?", "Finished after 12 min"};
    // The cases vary two things: whether there is a start time, and whether notes follow the
    // digest. The clear button must show in all three, so a digest alone is enough for it.
    const struct {
        const char* shot;
        QVariantList notices;
        QString since;
    } cases[] = {
        {"inbox-digest-only", {}, QStringLiteral("09:12")},
        {"inbox-digest-no-since", {}, QString()},
        {"inbox-digest-with-notes", twelveNotices().mid(0, 2), QStringLiteral("08:05")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        // The center hands over the last three of five lines.
        ASSERT_TRUE(load(c.notices, oneDigest(lastThree), c.since)) << harness.messages().join('\n').toStdString();
        present();
        shoot(QString::fromLatin1(c.shot));
        EXPECT_TRUE(shows("digestCard"));
        EXPECT_TRUE(shows("clearButton"));
        EXPECT_FALSE(shows("emptyState"));
        EXPECT_TRUE(itemWithText(view, "While you were away"));
        // Without a start time the label must be hidden, not left as a bare "since".
        EXPECT_EQ(shows("digestSince"), !c.since.isEmpty());
        if (!c.since.isEmpty()) {
            EXPECT_EQ(textOfChild(view, "digestSince"), QStringLiteral("since ") + c.since);
        }
        const QList<QQuickItem*> groups = itemsNamed(view, "digestEntry");
        ASSERT_EQ(groups.size(), 2);
        EXPECT_EQ(itemsNamed(groups.first(), "digestLine").size(), 3);
        EXPECT_TRUE(itemWithText(groups.first(), "Claude Code · pellandrine"));
        // The row's index is part of its name, so two notes still give a single noticeRow0.
        EXPECT_EQ(itemsNamed(view, "noticeRow0").size(), c.notices.isEmpty() ? 0 : 1);
        // The digest comes first, above the notes.
        if (!c.notices.isEmpty()) {
            // The card and the row may have different parents, so both tops are mapped into the
            // view before they are compared.
            EXPECT_LT(REQUIRED(itemNamed(view, "digestCard"))->mapToItem(view, QPointF()).y(),
                REQUIRED(itemNamed(view, "noticeRow0"))->mapToItem(view, QPointF()).y());
        }
        // Cursor's group shows Cursor's icon; Claude Code's, of no installed application, the
        // agent's own glyph, as the agents panel draws it.
        QQuickItem* claudeIcon = itemNamed(groups.at(0), "digestIcon");
        QQuickItem* cursorIcon = itemNamed(groups.at(1), "digestIcon");
        EXPECT_EQ(cursorIcon->property("shownIcon").toString(), "application");
        EXPECT_EQ(claudeIcon->property("shownIcon").toString(), "symbol");
        EXPECT_EQ(claudeIcon->property("fallbackSymbol").toString(), "terminal");
        EXPECT_EQ(cursorIcon->size(), QSizeF(18, 18));
        // Scene coordinates serve directly as pixel positions in the grabbed window, which holds
        // at a device pixel ratio of 1.
        const auto centreOf = [](QQuickItem* item) {
            return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        };
        // Cursor's own colour, give or take the renderer's rounding of a scaled picture; grabbed
        // once the entrance's fade has ended.
        const QColor cursorBlue("#3a7bd5");
        // Each channel may be off by 2. The expected colour is (58, 123, 213), so red passes from
        // 56 to 60.
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
                && std::abs(a.blue() - b.blue()) <= 2;
        };
        QImage image;
        // The icon may arrive after the entrance has ended, so a new picture is grabbed on each
        // try. The last one stays in image, for the failure text and for the glyph check below.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            image = view->window()->grabWindow();
            return near(image.pixelColor(centreOf(cursorIcon)), cursorBlue);
        }, 5000)) << qPrintable(image.pixelColor(centreOf(cursorIcon)).name());
        // The glyph is drawn: light strokes on the card's dark ground.
        const QRect claudeArea = claudeIcon->mapRectToScene(claudeIcon->boundingRect()).toRect();
        // Counts pixels brighter than 80 of 255 inside the icon's area. More than ten means that
        // something was drawn, without tying the test to the glyph's exact shape. QRect's bottom
        // and right are its last pixels, hence the <= in both loops.
        int lit = 0;
        for (int y = claudeArea.top(); y <= claudeArea.bottom(); ++y)
            for (int x = claudeArea.left(); x <= claudeArea.right(); ++x)
                lit += qGray(image.pixel(x, y)) > 80 ? 1 : 0;
        EXPECT_GT(lit, 10);
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(BuddyInboxLayoutTest, TwelveNoticesScrollAndEachRowShowsItsTimeDetailAndActions)
{
    ASSERT_TRUE(load(twelveNotices(), {}, QString())) << harness.messages().join('\n').toStdString();
    present();
    shoot(QStringLiteral("inbox-twelve-notices"));
    QQuickItem* list = itemNamed(view, "list");
    // The content must be taller than the list, or the scrolling checked further down would move
    // nothing.
    EXPECT_GT(list->property("contentHeight").toDouble(), list->height());
    QQuickItem* first = itemNamed(view, "noticeRow0");
    ASSERT_TRUE(first);
    // 380 less a margin of 16 on either side gives 348.
    EXPECT_EQ(first->width(), 380 - 32);
    EXPECT_TRUE(itemWithText(first, "Cursor needs your input"));
    EXPECT_EQ(textOfChild(first, "time"), QStringLiteral("9:50"));
    EXPECT_TRUE(itemWithText(itemNamed(first, "noticeAction0"), "Open"));
    EXPECT_TRUE(itemWithText(itemNamed(first, "noticeAction1"), "Snooze 15 min"));
    // A note without actions has no button row.
    QQuickItem* water = itemNamed(view, "noticeRow4");
    // Row 4 comes from the fifth pattern, whose action list is empty. Looking only inside that row
    // matters, because other rows have buttons of the same name.
    EXPECT_EQ(itemNamed(water, "noticeAction0"), nullptr);
    EXPECT_LT(water->height(), first->height());

    // Scrolled to the end, the twelfth note is in view; the picture is kept for a person.
    list->setProperty("contentY", list->property("contentHeight").toDouble() - list->height());
    // The offset just set, content height less list height, is the largest that leaves no gap
    // below the last row.
    ASSERT_FALSE(harness.grab(QStringLiteral("inbox-twelve-notices-scrolled")).isEmpty());
    QQuickItem* last = itemNamed(view, "noticeRow11");
    // Mapped to the list itself and not to its moving content, so 0 is the top of the visible
    // part. The row must start at or below it and end within the list's height, with half a pixel
    // for rounding.
    const QPointF lastTop = last->mapToItem(list, QPointF());
    EXPECT_GE(lastTop.y(), 0);
    EXPECT_LE(lastTop.y() + last->height(), list->height() + 0.5);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(BuddyInboxLayoutTest, TextsFromOtherToolsAreShownAsTheyAreAndDetailsStopAtTwoLines)
{
    // A text item that guessed the format would show bold type and try to load the picture instead
    // of printing the tags.
    const QString markup = QStringLiteral("<b>shop</b> <img src=\"file:///etc/passwd\">");
    const QString longDetail = QStringLiteral(
        "A detail written by another tool's log that goes on long enough to need a third line in the inbox, and "
        "then a fourth, so it must be cut after its second line whatever follows it here");
    // The markup goes into three places: the note's title, the digest's heading and a digest line.
    // That is where the count of three below comes from. The long detail holds no markup, so it
    // does not add to it.
    ASSERT_TRUE(load({inboxNotice("m", "agentStopped", markup, longDetail, {"Open"})},
                     {digestEntry("s", "none.desktop", QStringLiteral("Codex · ") + markup, {markup})}, QString()))
        << harness.messages().join('\n').toStdString();
    present();
    shoot(QStringLiteral("inbox-markup"));
    // Only items with a textFormat property can be asked about their format, so others that happen
    // to have a text are left out.
    const QList<QQuickItem*> texts = itemsWhere(view, [](QQuickItem* item) {
        return item->metaObject()->indexOfProperty("textFormat") >= 0 && item->property("text").toString().contains("<b>");
    });
    ASSERT_EQ(texts.size(), 3);
    for (QQuickItem* text : texts)
        EXPECT_EQ(text->property("textFormat").toInt(), int(Qt::PlainText)) << text->property("text").toString().toStdString();
    QQuickItem* detail = itemNamed(view, "detail");
    EXPECT_EQ(detail->property("lineCount").toInt(), 2);
    // Two lines alone could mean that the text just fits; being truncated as well shows that a
    // longer text was cut.
    EXPECT_TRUE(detail->property("truncated").toBool());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(BuddyInboxLayoutTest, BadInputTwentyNotesAndFiftySessionsOfTenLinesStillScroll)
{
    QVariantList notices;
    for (int i = 0; i < 20; ++i)
        notices.append(inboxNotice(QStringLiteral("n%1").arg(i), "agentFinished", QStringLiteral("Claude Code finished"),
                                   QStringLiteral("project %1").arg(i), {"Open"}));
    QVariantList digest;
    for (int i = 0; i < 50; ++i) {
        QStringList lines;
        for (int l = 7; l < 10; ++l)
            lines.append(QStringLiteral("line %1 of session %2").arg(l).arg(i));
        digest.append(digestEntry(QStringLiteral("s%1").arg(i), "cursor.desktop", QStringLiteral("Cursor · p%1").arg(i),
                                  lines));
    }
    ASSERT_TRUE(load(notices, digest, QStringLiteral("07:00"))) << harness.messages().join('\n').toStdString();
    present();
    shoot(QStringLiteral("inbox-crowded"));
    QQuickItem* list = itemNamed(view, "list");
    // Fifty groups at 18 each give a floor of 900, more than twice the popover's 430, so the list
    // has to scroll.
    EXPECT_GT(list->property("contentHeight").toDouble(), 50 * 18);
    // All 150 lines have to exist as items, not just those in view.
    EXPECT_EQ(itemsNamed(view, "digestLine").size(), 150);
    // The last rows wait no longer than the tenth.
    EXPECT_EQ(REQUIRED(itemNamed(view, "noticeRow19"))->property("delay").toInt(),
        REQUIRED(itemNamed(view, "noticeRow9"))->property("delay").toInt());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The parts come in one after another: the header at once, the digest one step later, then the
// rows a step apart up to the tenth, which the later rows wait for too, and the field two steps in.
TEST_F(BuddyInboxLayoutTest, TheEntranceIsStagedAndStopsGrowingAtTheTenthRow)
{
    ASSERT_TRUE(load(twelveNotices(), oneDigest({"Finished after 3 min"}), QStringLiteral("09:00")))
        << harness.messages().join('\n').toStdString();
    // Rendered before it is presented, so the view already has its window and the picture shows
    // the state the entrance starts from.
    ASSERT_FALSE(harness.render(view, QStringLiteral("inbox-before-entrance"), QSize(380, 430),
                                QStringLiteral("#7a8a99"), 0)
                     .isEmpty());
    {
        // Two clocks are moved by hand in this block: the scheduler's, on which the presentation
        // decides that its content is shown, and that of the animations, through the driver.
        // Together they make the opacities below repeatable.
        ManualAnimationDriver driver;
        presentation.present(window, true);
        driver.step(16);
        scheduler.advance(100ms);
        ASSERT_TRUE(presentation.isContentShown());
        // 100 ms after the content shows: the first rows are on their way, the tenth and later wait.
        driver.step(100);
        // Reads the opacity at the moment of the call. For parts that fade in alike, a higher
        // value means an earlier start, so comparing values checks the order without fixing
        // durations.
        const auto opacity
            = [this](const char* name) { return REQUIRED(itemNamed(view, QString::fromLatin1(name)))->opacity(); };
        EXPECT_GT(opacity("header"), opacity("digestCard"));
        EXPECT_GT(opacity("digestCard"), 0);
        EXPECT_GT(opacity("noticeRow0"), opacity("noticeRow3"));
        EXPECT_GT(opacity("questionField"), 0);
        // Exactly 0 means that the tenth row has not set off yet. As it is above 0 after the next
        // 100 ms, its delay must end between the two steps.
        EXPECT_EQ(opacity("noticeRow9"), 0);
        EXPECT_EQ(opacity("noticeRow11"), 0);
        view->window()->grabWindow().save(ViewHarness::screenshotPath(QStringLiteral("inbox-mid-entrance.png")));
        // 100 ms on, the tenth, eleventh and twelfth rows have set off together.
        driver.step(100);
        EXPECT_GT(opacity("noticeRow9"), 0);
        EXPECT_EQ(opacity("noticeRow10"), opacity("noticeRow9"));
        EXPECT_EQ(opacity("noticeRow11"), opacity("noticeRow9"));
        // The ninth row must still be ahead of the tenth, so the cap begins after the tenth row
        // and not before it.
        EXPECT_LT(opacity("noticeRow9"), opacity("noticeRow8"));
        // Long enough to run out the remaining fades while the driver is still there.
        driver.step(2000);
    }
    EXPECT_TRUE(QTest::qWaitFor([this] { return settled(); }, 20000));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The layout inside the inbox view on a real center whose context hands questions to a recorder.
class BuddyInboxOnCenterTest : public testing::Test {
protected:
    // Built in order of dependence: the model on the platform's services, the context on the
    // model, and the center on the context's notice sources.
    BuddyInboxOnCenterTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        // Stands in for the action that takes questions to Buddy. Only the first argument is kept;
        // a call without arguments would record an empty string, so it would still be noticed.
        context->registerAction("buddy.ask",
                                [this](const QVariantList& arguments) { asked.append(arguments.value(0).toString()); });
        center = std::make_unique<BuddyNoticeCenter>(
            context->noticeSources(), settings, buddySettings, std::make_unique<FakeNoticeBar>(),
            BuddyNoticeCenter::Services{fakes.clock(), fakes.scheduler(), fakes.defaults(), fakes.workspace(), {},
                                        nullptr, QTimeZone::utc()});
        // The center takes ownership of both popovers. Plain pointers are taken before the moves
        // so that tests can read the state, and they are valid only as long as the center lives.
        auto bubblePopover = std::make_unique<FakeNoticePopover>();
        bubble = bubblePopover.get();
        center->setBubblePanel(std::move(bubblePopover));
        auto inboxPopover = std::make_unique<FakeNoticePopover>(QSizeF(380, 430));
        inbox = inboxPopover.get();
        center->setInboxPanel(std::move(inboxPopover));
    }
    ~BuddyInboxOnCenterTest() override
    {
        // Deleted before the members go, since the view reads the center it was given.
        if (view && !view->parent())
            delete view;
    }

    // Opens the inbox as the application does, and its view as the bar's popover builds it. The
    // center's own handle on the popover is a fake that records what it is told.
    void open()
    {
        // The center is told first, so it already regards its inbox as open when the view is
        // built.
        center->toggleInbox();
        // The callback is told of both showing and hiding. Only hiding counts, so dismissed is the
        // number of times the harness's popover was closed.
        view = harness.loadPopover(QStringLiteral("BuddyInboxView"), {{"center", QVariant::fromValue(center.get())}},
                                   BuddyNoticeCenter::inboxSize, fakes.scheduler(),
                                   [this](bool shown) { dismissed += shown ? 0 : 1; });
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        fakes.scheduler().advance(100ms);
        ASSERT_FALSE(harness.render(view, QStringLiteral("inbox-view"), QSize(380, 430), QStringLiteral("#7a8a99"), 600)
                         .isEmpty());
        view->window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        // Nobody clicks the field: it has to take the focus itself once the window is active. Keys
        // sent before that could get lost, so tests must not type until open() has returned
        // without a fatal failure.
        ASSERT_TRUE(QTest::qWaitFor([this] { return field()->hasActiveFocus(); }, 20000));
    }
    [[nodiscard]] QQuickItem* field() const { return itemNamed(view, "field"); }
    [[nodiscard]] QQuickItem* send() const { return itemNamed(view, "sendButton"); }
    // Sets the text directly, which allows tabs, line breaks and very long texts without a key
    // press for each character.
    void type(const QString& text) const { field()->setProperty("text", text); }
    void clickOn(QQuickItem* item) const
    {
        // Scene coordinates are also the window's, so the click lands on the item's centre and
        // reaches whatever is on top there, as a real one would.
        QTest::mouseClick(view->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // Stamped with the fake clock's current time, so notes made in one test without advancing it
    // have equal times.
    [[nodiscard]] pellandrine::BuddyNotice notice(const QString& id, QList<pellandrine::BuddyAction> actions)
    {
        return pellandrine::BuddyNotice(id, pellandrine::BuddyRule::agentStopped, QStringLiteral("Codex stopped"),
                                        QStringLiteral("infra"), std::move(actions), std::nullopt,
                                        fakes.clock().now(), std::nullopt);
    }

    // The platform is built on the home directory, and the settings, center and view on the
    // platform. Destruction runs the other way round, so each outlives what uses it.
    TempHome home;
    FakePlatform fakes{home};
    AppSettings settings{fakes.defaults()};
    BuddyPreferences buddySettings{fakes.defaults()};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    std::unique_ptr<BuddyNoticeCenter> center;
    FakeNoticePopover* bubble = nullptr;
    FakeNoticePopover* inbox = nullptr;
    QStringList asked;
    int dismissed = 0;
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

TEST_F(BuddyInboxOnCenterTest, ReturnSendsTheTrimmedQuestionToAskBuddyAndBlankOnesNowhere)
{
    ASSERT_NO_FATAL_FAILURE(open());
    const QString longQuestion(100000, QLatin1Char('q'));
    // Three separate rules meet here. The symbol's colour asks only whether there is any text, the
    // button ignores spaces and tabs, and sending trims line breaks as well. Two line breaks
    // therefore light the symbol and enable the button, yet nothing is sent.
    const struct {
        const char* what;
        QString typed;
        bool sendEnabled;
        bool accent;
        QString sent;
    } cases[] = {
        {"nothing typed", QString(), false, false, QString()},
        {"only spaces and tabs", QStringLiteral("  \t "), false, true, QString()},
        {"only line breaks", QStringLiteral("\n\n"), true, true, QString()},
        {"a word in blanks", QStringLiteral(" \t agents? \n"), true, true, QStringLiteral("agents?")},
        {"a very long question", longQuestion, true, true, longQuestion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the list must hold exactly this case's question.
        asked.clear();
        type(c.typed);
        EXPECT_EQ(send()->isEnabled(), c.sendEnabled);
        const QColor symbol = REQUIRED(itemNamed(view, "sendSymbol"))->property("color").value<QColor>();
        // Only the alpha is compared: the symbol is opaque in its accent colour and translucent
        // without it.
        EXPECT_EQ(symbol.alphaF() == 1.0, c.accent);
        QTest::keyClick(view->window(), Qt::Key_Return);
        // When nothing is sent, the typed blanks stay as they were. A sent question empties the
        // field. The view outlives the first sending, since the center's popover is a fake, so the
        // next case can use it too.
        if (c.sent.isEmpty()) {
            EXPECT_TRUE(asked.isEmpty());
            EXPECT_EQ(field()->property("text").toString(), c.typed);
        } else {
            EXPECT_EQ(asked, QStringList{c.sent});
            EXPECT_TRUE(field()->property("text").toString().isEmpty());
        }
    }
    // Sending closed the inbox through the center.
    EXPECT_FALSE(inbox->shown);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(BuddyInboxOnCenterTest, TheSendButtonSendsAndTypedKeysReachTheField)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // The keys go to the window and not to the field, so they arrive only if the field has the
    // focus. The two leading spaces must be kept as typed and go only when the question is sent.
    for (const char key : {' ', ' ', 'h', 'e', 'l', 'l', 'o'})
        QTest::keyClick(view->window(), key);
    EXPECT_EQ(field()->property("text").toString(), QStringLiteral("  hello"));
    ASSERT_TRUE(send()->isEnabled());
    clickOn(send());
    EXPECT_EQ(asked, QStringList{QStringLiteral("hello")});
    EXPECT_TRUE(field()->property("text").toString().isEmpty());
    EXPECT_FALSE(inbox->shown);
    // With only line breaks left the click does nothing.
    type(QStringLiteral("\n"));
    clickOn(send());
    // Still the one question from before: the line break is trimmed away and leaves nothing to
    // send.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(BuddyInboxOnCenterTest, EscapeAndCloseDismissClearEmptiesAndARowsActionReachesTheCenter)
{
    // Makes the agent's application count as installed before its row is built. The same bundle ID
    // is expected among the launched ones below.
    fakes.workspace().installed = {pellandrine::AgentKind(pellandrine::AgentKind::codex).bundleID()};
    // Only the first note has an action, so noticeAction0 names a single button in the whole view.
    center->addToRecent({notice(QStringLiteral("a"), {pellandrine::BuddyAction::openAgent(pellandrine::AgentKind::codex)}),
                         notice(QStringLiteral("b"), {})});
    ASSERT_NO_FATAL_FAILURE(open());

    QTest::keyClick(view->window(), Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
    // Opened again before it has gone: the same view, and its close button closes it once more.
    EXPECT_EQ(harness.showPopover(), view);
    // The reopened popover needs its 100 ms again before its content is shown and can be clicked.
    fakes.scheduler().advance(100ms);
    clickOn(itemNamed(view, "closeButton"));
    EXPECT_EQ(dismissed, 2);

    clickOn(itemNamed(view, "noticeAction0"));
    EXPECT_EQ(fakes.workspace().launched,
              QStringList{pellandrine::AgentKind(pellandrine::AgentKind::codex).bundleID()});
    // This is the center's own popover, closed by the action. The dismissals counted above come
    // from the harness's popover, which is a different object.
    EXPECT_FALSE(inbox->shown);

    ASSERT_TRUE(REQUIRED(itemNamed(view, "clearButton"))->isVisible());
    clickOn(itemNamed(view, "clearButton"));
    EXPECT_TRUE(center->recent().isEmpty());
    // The center is empty at once, but the view may follow later, so the button's hiding is waited
    // for before the empty state is checked.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !REQUIRED(itemNamed(view, "clearButton"))->isVisible(); }, 20000));
    EXPECT_TRUE(REQUIRED(itemNamed(view, "emptyState"))->isVisible());
    EXPECT_TRUE(itemWithText(view, "All quiet"));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
