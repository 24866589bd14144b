/*
 * Checks the Hacker News and quote tiles at three depths: a tile loaded alone with a story handed
 * to it, the bar's WidgetView joined to the live models, and the gallery's samples. The fixture
 * points the Hacker News settings at a local fake server and a made-up website before the live
 * models exist, so the joined test gets its story from there. A test loads a view through the
 * harness, renders it, finds items by name or text and clicks the middle; the effects are read
 * from the opener, the toast list and the clipboard history. The fake clock decides when a story
 * is stale, while answers and drawing take real time.
 */
#include "support/FakeOpener.h"
#include "support/FakePlatform.h"
#include "support/FakeWebServer.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "clipboard/ClipboardModel.h"
#include "shell/WidgetContext.h"
#include "dock/AppModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "system/HackerNewsModel.h"
#include "system/LiveModels.h"

#include <PellandrineCore/dock/DockWidget.h>
#include <PellandrineCore/system/HackerNewsStory.h>
#include <PellandrineCore/system/QuoteOfTheDay.h>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtQml/QJSValue>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::HackerNewsStory;

// Named after the file: the view tests are compiled in batches.
namespace news_and_quote_tiles_test {

// What the desktop's opener was given.
using OpenedStoryLinks = testing_support::FakeOpener;

// The base for a story's comments page. A story without a usable web link opens item?id=... under
// it, and the tool tip then names this host.
const QUrl kWebsite(QStringLiteral("https://news.example.com"));

// The title carries markup and an ampersand, so a view that took it for rich text would not show
// it as written, and it is long enough to press against the two-line limit. The 612 comes back in
// the header as points. Calling story({}) gives the same title with no link, which the tests use
// to spell the expected texts.
HackerNewsStory story(std::optional<QString> url)
{
    return HackerNewsStory{41, QStringLiteral("Show HN: A <b>bold</b> & tiny text editor written over a weekend in plain C"),
                           612, std::move(url), QStringLiteral("<i>ann</i>"), std::nullopt, QStringLiteral("story")};
}

// Holds the chain a tile reads through: fake platform, app model, live models, widget context,
// then the views. The constructor joins the clipboard, the toasts and the live models to the
// context, so a test only has to load a view and hand it the context.
class NewsAndQuoteTilesTest : public testing::Test {
protected:
    NewsAndQuoteTilesTest()
    {
        // Both addresses are written before the LiveModels are made below, so the story model
        // cannot meet other values, whenever it reads them.
        fakes.defaults().setString("hackerNewsService", server.url().toString());
        fakes.defaults().setString("hackerNewsWebsite", kWebsite.toString());
        context.setClipboard(clipboard);
        // The three parts of a toast are kept together as one list, so a test compares title,
        // detail and symbol in a single check and also sees how many toasts there were.
        context.setShowToast([this](const QString& title, const QString& detail, const QString& symbol) {
            toasts.append(QStringList{title, detail, symbol});
        });
        // The context takes ownership of the live models, but the devices are raw pointers
        // borrowed from the fake platform. That holds because the fakes are declared before the
        // context and so outlive it. The sixth device is null: these tests run without it.
        context.adoptLive(std::make_unique<LiveModels>(
            p.systemReaders, *p.clock, *p.scheduler,
            LiveModels::Devices{p.audio.get(), p.mediaPlayers.get(), p.defaults.get(), p.appIconSource.get(),
                                p.workspace.get(), nullptr, p.paths.get(), p.log.get()}));
        // Well inside the 15 s that the bar's test waits, so a stalled transfer ends before that
        // test gives up.
        context.live()->hackerNews()->setTransferTimeout(std::chrono::milliseconds(3000));
    }
    // Built apart: the tiles' looks for stories and quotes handed to them; the bar's WidgetView is checked below.
    QQuickItem* show(const QString& type, const QVariantMap& properties, const QString& screenshot)
    {
        // A view that fails to load comes back as null, and the caller's ASSERT_NE then prints the
        // harness's messages, which tell why.
        QQuickItem* view = harness.load(type, properties);
        if (!view)
            return nullptr;
        // The implicit size is cut to whole pixels and given to both the view and the picture, so
        // the two cover the same area.
        const QSize size(int(view->implicitWidth()), int(view->implicitHeight()));
        view->setSize(size);
        // An EXPECT, because gtest's ASSERT macros leave with a plain return and cannot stand in a
        // function that returns a pointer.
        EXPECT_FALSE(harness.render(view, screenshot, size, QStringLiteral("#3a3f4b"), 100).isEmpty()) << screenshot.toStdString();
        return view;
    }
    static QString toolTipOf(QQuickItem* view)
    {
        // The "<missing>" text keeps a tile without a tool tip object apart from one whose tool
        // tip is empty.
        QObject* tip = view->findChild<QObject*>(QStringLiteral("toolTip"));
        return tip ? tip->property("text").toString() : QStringLiteral("<missing>");
    }
    static QString visibleText(QQuickItem* view, const char* name)
    {
        // A hidden or missing item gives a null string, and Qt treats that as equal to "". An
        // expected "" therefore stands for a line that is not shown, while " " stands for one that
        // is visible and blank.
        QQuickItem* item = itemNamed(view, QString::fromLatin1(name));
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }
    static void click(QQuickItem* item)
    {
        // The event goes to the window, so the item's middle is first mapped to scene coordinates.
        // The item must already be in a window, or there is nothing to send the click to.
        QTest::mouseClick(item->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // Members are built in this order and destroyed in reverse: the fakes need the home directory,
    // the models need the fakes, and the context needs the model. Moving one up past something it
    // takes by reference would hand it an object that does not exist yet.
    TempHome home;
    FakePlatform fakes{home};
    const Platform& p = fakes.platform;
    ClipboardPreferences settings{fakes.defaults()};
    AppModel model{AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem}};
    ClipboardModel clipboard{ClipboardModel::Services{*p.paths, fakes.log(), fakes.clock(), fakes.scheduler(),
                                                      fakes.pasteboard(), "quorvelle"},
                             settings};
    FakeWebServer server;
    WidgetContext context{model};
    QList<QStringList> toasts;
    OpenedStoryLinks links;
    // Made last and so destroyed first: the views go before the objects they read.
    ViewHarness harness;
};

// The states are set by properties alone, with no server involved, so each look can be checked
// without bringing about the failure behind it.
TEST_F(NewsAndQuoteTilesTest, HackerNewsStatesForTheEye)
{
    // Uses the model's own static conversion, so the tile gets the same map it would get from the
    // model. The website goes in for stories that have no link of their own.
    const auto map = [](const HackerNewsStory& s, const QString& problem = {}) {
        return QVariant(HackerNewsModel::storyMap(s, kWebsite, problem));
    };
    struct Case {
        const char* screenshot;
        QVariant story;
        // What the model says went wrong; empty while online.
        const char* problem;
        // Whether the model asks again by itself.
        bool triesAgain;
        // An empty headline or caption means the line is hidden, as it is once a story is shown. A
        // caption of one space is visible but blank, as in the loading state.
        const char* header;
        const char* headline;
        const char* caption;
        QString help;
        // What a screen reader calls the tile's button.
        const char* name;
    };
    const Case cases[] = {
        {"hacker-news-loading", QVariant(), "", false, "Hacker News", "Loading…", " ", "The top story on Hacker News",
         "Hacker News"},
        {"hacker-news-offline", QVariant(), "Offline", true, "Hacker News", "Offline", "Tries again in a few minutes",
         "The top story on Hacker News", "Hacker News"},
        {"hacker-news-too-slow", QVariant(), "Timed out", true, "Hacker News", "Timed out",
         "Tries again in a few minutes", "The top story on Hacker News", "Hacker News"},
        // An answer that is final is not said to be asked again.
        {"hacker-news-not-found", QVariant(), "Not found 404", false, "Hacker News", "Not found 404", " ",
         "The top story on Hacker News", "Hacker News"},
        {"hacker-news-story", map(story(QString("https://www.example.org/editor"))), "", false,
         "612 points · example.org", "", "",
         story({}).title + "\nexample.org · 0 comments\n\nClick to open it", "Open the story"},
        {"hacker-news-offline-cached", map(story(QString("https://www.example.org/editor")), "Offline"), "Offline", true,
         "612 points · example.org · offline", "", "", story({}).title + "\nexample.org · 0 comments\n\nClick to open it",
         "Open the story"},
        {"hacker-news-no-url", map(story(std::nullopt)), "", false, "612 points", "", "",
         story({}).title + "\nnews.example.com · 0 comments\n\nClick to open it", "Open the story"},
    };
    for (const Case& c : cases) {
        // isOffline follows from the problem text: any non-empty problem sets it, "Not found 404"
        // included. What tells a final answer from a passing one is triesAgain, and the caption
        // about trying again depends on it.
        QQuickItem* view = show("HackerNewsWidget",
                                 {{"story", c.story}, {"isOffline", *c.problem != 0}, {"problem", c.problem},
                                  {"triesAgain", c.triesAgain}},
                                 c.screenshot);
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        // The size is the same in every state, so a story arriving or failing does not change the
        // space the tile asks for.
        EXPECT_EQ(view->implicitWidth(), 240) << c.screenshot;
        EXPECT_EQ(view->implicitHeight(), 56) << c.screenshot;
        QQuickItem* header = itemNamed(view, "header");
        ASSERT_NE(header, nullptr);
        EXPECT_NE(itemWithText(header, QString::fromUtf8(c.header)), nullptr) << c.screenshot;
        EXPECT_EQ(visibleText(view, "headline"), QString::fromUtf8(c.headline)) << c.screenshot;
        EXPECT_EQ(visibleText(view, "caption"), QString::fromUtf8(c.caption)) << c.screenshot;
        EXPECT_EQ(toolTipOf(view), c.help) << c.screenshot;
        EXPECT_EQ(REQUIRED(itemNamed(view, "button"))->property("accessibleName").toString(), QString::fromUtf8(c.name))
            << c.screenshot;
        // An invalid QVariant is the state without a story, so the title is looked at just for the
        // rows that carry one.
        if (c.story.isValid()) {
            // A title from the web is text, on at most two lines.
            QQuickItem* title = itemNamed(view, "title");
            EXPECT_EQ(title->property("text").toString(), story({}).title);
            EXPECT_EQ(title->property("textFormat").toInt(), int(Qt::PlainText));
            EXPECT_LE(title->property("lineCount").toInt(), 2);
        }
    }
    // Any message the harness gathered along the way fails the test, even when every text and size
    // was right.
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The join: the bar's dispatch hands the tile the model's story from the local server, and a
// click gives the desktop only a web address.
TEST_F(NewsAndQuoteTilesTest, TheBarsTileShowsTheServersStoryAndOpensOnlyWebLinks)
{
    struct Case {
        const char* url;
        QUrl opened;
    };
    // Where a refused link leads: the comments page, made from the website and the id 101 that the
    // server gives the story.
    const QUrl comments("https://news.example.com/item?id=101");
    // The last address begins with "http" but has another scheme, so a check of the prefix alone
    // would let it through. The scheme has to match as a whole.
    const Case cases[] = {
        {"https://www.example.org/a", QUrl("https://www.example.org/a")},
        {"javascript:alert(1)", comments},
        {"httpfoo://x", comments},
    };
    int attempt = 0;
    for (const Case& c : cases) {
        // The number in the title differs on each pass, so the wait below cannot be met by the
        // story of the pass before. The address is filled in last, so nothing in it can be taken
        // for a placeholder.
        const QByteArray item = QStringLiteral(R"({"id": 101, "title": "Story %1", "score": 5, "url": "%2"})")
                                    .arg(attempt)
                                    .arg(QString::fromUtf8(c.url))
                                    .toUtf8();
        // The handler stays in place after this pass's variables are gone, so it keeps its own
        // copy of the item. The list names one story, which makes 101 the top one, and every other
        // request is answered with that item.
        server.setHandler([item](const QString& target) -> std::optional<FakeWebServer::Reply> {
            if (target == "/v0/topstories.json")
                return FakeWebServer::Reply{200, "[101]"};
            return FakeWebServer::Reply{200, item};
        });
        // Each attempt comes after the story went stale and the spacing passed.
        fakes.clock().advance(1000);
        QQuickItem* view = harness.load("WidgetView", {{"widget", "hackerNews"}, {"context", QVariant::fromValue(&context)}});
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        view->setSize(QSizeF(view->implicitWidth(), view->implicitHeight()));
        // The number is raised after use: the text wanted is that of the title served above, and
        // from here on attempt is 1 during the first pass.
        const QString wanted = QStringLiteral("Story %1").arg(attempt++);
        // The answer comes over a real connection, so the wait runs the event loop in real time;
        // moving the fake clock would not bring it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return itemWithText(view, wanted) != nullptr; }, 15000)) << c.url;
        // The first pass, with the accepted link, has a picture of its own. The two refused links
        // share the other name.
        if (attempt == 1)
            EXPECT_FALSE(harness.render(view, "hacker-news-bar", view->size().toSize()).isEmpty());
        else
            ASSERT_FALSE(harness.render(view, "hacker-news-bar-refused", view->size().toSize()).isEmpty());
        // Emptied first, so the list compared below holds the address from this click alone.
        links.clear();
        click(view);
        EXPECT_EQ(links.opened(1), QList<QUrl>{c.opened}) << c.url;
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(NewsAndQuoteTilesTest, TheQuoteShowsTodaysQuotationAndACopyLandsInTheHistory)
{
    QQuickItem* view = harness.load("WidgetView", {{"widget", "quote"}, {"context", QVariant::fromValue(&context)}});
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    view->setSize(QSizeF(view->implicitWidth(), view->implicitHeight()));
    ASSERT_FALSE(harness.render(view, "quote-tile", view->size().toSize(), QStringLiteral("#3a3f4b"), 100).isEmpty());
    // The quotation changes with the day, so the expected one is worked out from today's date in
    // the system's time zone instead of being written down here.
    const pellandrine::Quote today
        = pellandrine::QuoteOfTheDay::quote(QDateTime::currentDateTime(), QTimeZone::systemTimeZone());
    EXPECT_EQ(view->implicitWidth(), 240);
    EXPECT_EQ(textOfChild(view, "text"), today.text);
    EXPECT_NE(itemWithText(itemNamed(view, "header"), today.author), nullptr);
    // The tile shows the bare text; the curly quotation marks are added for the tool tip and the
    // copy. The tool tip puts the author on a line of its own, while the copy below keeps
    // everything on one line.
    EXPECT_EQ(toolTipOf(view), "“" + today.text + "”\n— " + today.author + "\n\nA new quote every day. Click to copy it.");

    click(view);
    const QString copied = "“" + today.text + "” — " + today.author;
    ASSERT_FALSE(clipboard.library().items.isEmpty());
    // The newest entry comes first in the history, so first() is the copy just made.
    EXPECT_EQ(clipboard.library().items.first().text, copied);
    EXPECT_EQ(toasts, (QList<QStringList>{{"Copied", copied, "quote.opening"}}));

    // Blank text records nothing and still says it was copied; the toast keeps the text untrimmed.
    EXPECT_TRUE(context.act("clipboard.copy", { "   ", "quote.opening" }));
    EXPECT_TRUE(context.act("clipboard.copy", { "  spaced  ", "quote.opening" }));
    // Two entries: the quotation and "spaced". The blank copy added none, and the history keeps
    // the trimmed text.
    EXPECT_EQ(clipboard.library().items.size(), 2);
    EXPECT_EQ(clipboard.library().items.first().text, "spaced");
    EXPECT_EQ(toasts.last(), (QStringList{"Copied", "  spaced  ", "quote.opening"}));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Every live kind in the gallery: the samples draw, nothing is read or asked, and no tile but the
// quote has an action.
TEST_F(NewsAndQuoteTilesTest, TheGalleryShowsAllSixteenLiveKindsWithoutTouchingTheMachine)
{
    // Each kind and the view that draws it.
    const QList<std::pair<QString, QByteArray>> kinds{
        {"thermal", "ThermalWidget"},       {"gpu", "GPUWidget"},
        {"memoryPressure", "MemoryPressureWidget"}, {"diskActivity", "DiskActivityWidget"},
        {"topApps", "TopAppsWidget"},       {"batteryHealth", "BatteryHealthWidget"},
        {"power", "PowerWidget"},           {"bluetooth", "BluetoothWidget"},
        {"wifi", "WiFiWidget"},             {"latency", "LatencyWidget"},
        {"volumes", "VolumesWidget"},       {"display", "DisplayWidget"},
        {"nowPlaying", "NowPlayingWidget"}, {"micMute", "MicMuteWidget"},
        {"hackerNews", "HackerNewsWidget"}, {"quote", "QuoteWidget"},
    };
    QQuickItem* gallery = harness.load("Flow", {{"width", 1000}, {"spacing", 10}});
    ASSERT_NE(gallery, nullptr) << harness.messages().join('\n').toStdString();
    // One component serves all sixteen kinds, with isPreview set in its source. Only the widget
    // name and the context change from tile to tile.
    QQmlComponent component(&harness.engine());
    component.setData("import Quorvelle\nWidgetView { isPreview: true }", QUrl());
    QList<QQuickItem*> tiles;
    for (const auto& [kind, type] : kinds) {
        auto* tile = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"widget", kind}, {"context", QVariant::fromValue(&context)}}));
        ASSERT_NE(tile, nullptr) << component.errorString().toStdString();
        // This makes the gallery the visual parent, which places and draws the tile but does not
        // own it. The tiles are therefore deleted by hand at the end.
        tile->setParentItem(gallery);
        tile->setSize(QSizeF(tile->implicitWidth(), tile->implicitHeight()));
        EXPECT_TRUE(tile->property("isDrawn").toBool()) << kind.toStdString();
        tiles.append(tile);
    }
    ASSERT_FALSE(harness.render(gallery, "gallery-live-kinds", QSize(1000, 330), QStringLiteral("#3a3f4b"), 300).isEmpty());

    // One list of names serves every kind. A tile without such a property gives an invalid
    // QVariant, which turns into an undefined QJSValue and is not callable.
    const QStringList actions{"refresh", "eject", "open", "connect", "playPause", "next", "toggle", "iconFor"};
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const auto& [kind, type] = kinds[i];
        // At run time the class name of a QML type is its own name followed by an underscore and a
        // suffix. Matching up to the underscore finds the exact type and not one whose name merely
        // starts the same way.
        const QList<QQuickItem*> found = itemsWhere(tiles[i], [&type](QQuickItem* item) {
            return QByteArray(item->metaObject()->className()).startsWith(type + "_");
        });
        ASSERT_EQ(found.size(), 1) << kind.toStdString();
        QQuickItem* tile = found.first();
        for (const QString& action : actions) {
            const QVariant value = tile->property(action.toLatin1());
            EXPECT_FALSE(value.value<QJSValue>().isCallable()) << kind.toStdString() << " " << action.toStdString();
        }
        EXPECT_EQ(tile->property("copy").value<QJSValue>().isCallable(), kind == "quote") << kind.toStdString();
    }
    // The sample samplers are made once and shared.
    EXPECT_EQ(context.live()->sample("gpu"), context.live()->sample("gpu"));
    // A click on the sample Bluetooth tile and the sample story does nothing.
    links.clear();
    // Places in the list of kinds, counted from 0: Bluetooth is 7 and Hacker News 14. They must
    // change if a kind is put in before them.
    for (const qsizetype i : {7, 14})
        click(tiles[i]);
    // Time for an opening that a sample must not cause.
    QTest::qWait(50);
    EXPECT_TRUE(links.opened().isEmpty());
    EXPECT_TRUE(fakes.workspace().launched.isEmpty());
    // No request and no read since the fixture was built, so making the live models must not touch
    // the server or the readers either.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(fakes.systemReaders().reads(), 0);
    // Done before the last check, so a message caused by taking the tiles down is caught as well.
    qDeleteAll(tiles);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace news_and_quote_tiles_test

