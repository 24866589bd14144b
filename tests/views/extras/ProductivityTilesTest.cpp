/*
 * Drives small desktop tiles from the outside: a test stores what a user would have (a script, a
 * folder, a list of addresses), loads the QML, clicks in its window and reads texts and properties
 * back by object name. The fixture holds the shared state: a temporary home, fake platform
 * services, a web server, the models built over them, and lists in which callbacks record opened
 * panels and toasts. Stored lists go in before the models that read them are made. Work that ends
 * later, such as a script's run or a folder check, is awaited for up to twenty seconds while the
 * event loop keeps turning.
 */
#include "support/FakeOpener.h"
#include "support/FakePlatform.h"
#include "support/FakeWebServer.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "shell/WidgetContext.h"
#include "dock/WidgetEnvironment.h"
#include "extras/ExtraModels.h"
#include "focus/PomodoroTimer.h"
#include "dock/AppModel.h"
#include "weather/WeatherModel.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::DockWidget;

namespace {

// What the desktop's opener was given.
using ProductivityOpenedUrls = testing_support::FakeOpener;

// One call of the toast callback, kept for later checks. It is filled from a brace list in the
// callback's argument order, so the order of the fields matters: all three are strings, and a swap
// would still compile.
struct ProductivityToast {
    QString title, detail, symbol;
};

// The shortcuts, folder and bookmarks tiles, and the gallery's page of every extra kind, through the
// bar's dispatch over the extras' real models in a temporary home.
class ProductivityTilesTest : public testing::Test {
protected:
    // The fake clock starts at the real present and a test moves it on by hand. The handler's
    // empty optional means no reply: the server still records the request, so tests can count
    // requests for icons that never arrive.
    ProductivityTilesTest()
    {
        fakes.clock().current = QDateTime::currentDateTime();
        server.setHandler([](const QString&) { return std::nullopt; });
    }
    // Runs before any member is destroyed, so the tiles go while the context they are bound to
    // still exists. Afterwards it waits for the bookmark store to finish writing, because the
    // temporary home is torn down with the members.
    ~ProductivityTilesTest() override
    {
        for (const QPointer<QQuickItem>& tile : std::as_const(tiles)) {
            // The QPointer reads null if something else has already deleted the tile, and a tile
            // with a parent is left to that parent. Both checks prevent a double delete.
            if (tile && !tile->parent())
                delete tile.data();
        }
        // Asks through the accessor that may return null, so that ending a test which never used
        // bookmarks does not need a store, and a test that failed before makeContext() has no
        // context to look into.
        if (context && context->extras() && context->extras()->bookmarksIfMade())
            context->extras()->bookmarksIfMade()->file()->waitForWrites();
    }

    // The models, made once the test has stored what they read. Site icons are asked of a server
    // that never answers.
    void makeContext()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        // The services are handed over as references into the fake platform, which therefore has
        // to outlive the models; the order of the fixture's fields sees to that.
        ExtraModels::Services services{*p.defaults, *p.clock, *p.scheduler, *p.wakeTimers, *p.sounds, *p.paths, *p.log};
        services.calendars = &fakes.calendars();
        // The server's address is captured by value, and each call changes its own copy. The host
        // becomes the first part of the path: "a.example" is asked for as
        // "/a.example/favicon.ico", so one local server stands in for all sites.
        services.faviconAddress = [url = server.url()](const QString& host) {
            QUrl address = url;
            address.setPath(QStringLiteral("/") + host + QStringLiteral("/favicon.ico"));
            return address;
        };
        context->adoptExtras(std::make_unique<ExtraModels>(services));
        context->adoptPomodoro(std::make_unique<PomodoroTimer>(
            PomodoroTimer::Services{*p.defaults, *p.clock, *p.wakeTimers, *p.notifications, *p.sounds}));
        context->adoptWeather(std::make_unique<WeatherModel>(*p.defaults, *p.clock, *p.scheduler,
                                                             QString::fromLatin1(WeatherModel::mainPlaceKey),
                                                             WeatherModel::london()));
        // Records the kind's raw value, such as "folder", and drops the item's id. Tests compare
        // this list both to see that a click on the tile opens its panel and that a click on an
        // inner button does not.
        context->setOpenSettings([this](DockWidget widget, const QUuid&) { opened.append(widget.rawValue()); });
        context->setShowToast([this](const QString& title, const QString& detail, const QString& symbol) {
            toasts.append({title, detail, symbol});
        });
    }
    ExtraModels& extras() { return *context->extras(); }

    // The tile of `widget` through the bar's dispatch, in a window of its size, paused.
    QQuickItem* showTile(const char* widget, const QString& screenshot, bool preview = false)
    {
        // Makes the models on first use, so a test without stored lists can call this straight
        // away. A test that has to wait for a store to load calls makeContext() itself first, and
        // its models are then kept.
        if (!context)
            makeContext();
        // A preview is marked as such and gets no item id; an ordinary tile gets a fresh random
        // one. Showing a second tile in the same test therefore gives another item over the same
        // models.
        QVariantMap properties{{"widget", widget}, {"context", QVariant::fromValue(context.get())}};
        if (preview)
            properties.insert("isPreview", true);
        else
            properties.insert("itemID", QUuid::createUuid().toString(QUuid::WithoutBraces));
        // The helpers below all work on the tile loaded last. A failed load leaves null here,
        // which is why callers assert on the result before they look anything up. An earlier tile
        // stays alive in the list until the fixture ends.
        view = harness.load("WidgetView", properties);
        if (!view)
            return nullptr;
        tiles.append(view);
        // Paused before the first render, so that timed or repeated work does not start on its
        // own. FolderStates depends on this to see the tile before its check has run.
        qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(view))
            ->setWidgetsActive(false);
        // The window takes the tile's implicit size, rounded to whole pixels, which is why tests
        // can then read the natural width of a tile from its plain width.
        harness.render(view, QStringLiteral("extras-") + screenshot,
                       QSizeF(view->implicitWidth(), view->implicitHeight()).toSize());
        return view;
    }
    // Wakes or pauses the tile shown last through the same attached property that showTile()
    // switched off.
    void setLive(bool live) const
    {
        qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(view))
            ->setWidgetsActive(live);
    }
    QQuickItem* find(const QString& name) const { return itemNamed(view, name); }
    // A missing item gives a text such as "<missing count>" instead of a crash or an empty string,
    // so a failed comparison names the item that was not found.
    QString text(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    // False for a missing item as well as a hidden one, so a tile may either hide a button or not
    // create it. Visibility in Qt Quick also depends on the parents.
    bool shown(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    // Presses at the item's centre in scene coordinates, so whatever lies on top there receives
    // the click. Clicking the whole tile thus reaches its background unless a button covers the
    // middle.
    void click(QQuickItem* item) const
    {
        QTest::mouseClick(view->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // Lets pending events run first, so that bindings and layout changes set off by the last step
    // are in the picture.
    void snapshot(const QString& name)
    {
        QCoreApplication::processEvents();
        EXPECT_FALSE(harness.grab(QStringLiteral("extras-") + name).isEmpty());
    }

    // A shortcut of the user's: a script that leaves `marker` (with how many times it ran) and,
    // when `gate` is given, waits for that file before it ends.
    QString shortcut(const QString& name, const QString& marker, const QString& gate = {})
    {
        const QString folder = fakes.platform.paths->applicationSupportFile(QStringLiteral("Shortcuts"));
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        // The script appends with ">>" rather than overwriting, which turns the marker into a
        // counter of one line for each run. Single quotes keep paths with spaces whole, as long as
        // the path itself has no single quote in it.
        QByteArray body = "#!/bin/sh\necho ran >> '" + QFile::encodeName(marker) + "'\n";
        if (!gate.isEmpty())
            body += "while [ ! -e '" + QFile::encodeName(gate) + "' ]; do sleep 0.05; done\n";
        const QString path = folder + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
        file.close();
        // The script needs its execute bit to be started as a program; a file freshly written by
        // QFile would not have it.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Counts line ends, and takes a file that cannot be opened as zero. A marker that no script
    // has written yet therefore reads as no runs.
    static int lines(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }
    // Stores the list where the bookmark store loads it from, giving each address a new id and
    // keeping the order. It has to come before the store is made.
    void writeBookmarks(const QStringList& urls)
    {
        QJsonArray list;
        for (const QString& url : urls)
            list.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"url", url}});
        home.write(QStringLiteral(".local/share/Pellandrine/bookmarks.json"), QJsonDocument(list).toJson());
    }

    // Members are destroyed in reverse order, so this order is a rule. The home comes first and
    // goes last, the fakes are built on it, the context refers to the model above it, and the
    // harness goes before the context that its views use.
    TempHome home;
    FakePlatform fakes{home};
    FakeWebServer server;
    ProductivityOpenedUrls urls;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    QStringList opened;
    QList<ProductivityToast> toasts;
    ViewHarness harness;
    QList<QPointer<QQuickItem>> tiles;
    QQuickItem* view = nullptr;
};

// With no name stored, the tile has nothing to run: the button is hidden and a click in the middle
// falls through to the tile, which asks for its settings panel.
TEST_F(ProductivityTilesTest, ShortcutWithoutAChoiceInvitesAndOpensItsPanel)
{
    ASSERT_NE(showTile("shortcuts", "shortcuts-none"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->width(), 180);
    EXPECT_EQ(find("header")->property("title").toString(), "Shortcut");
    EXPECT_EQ(text("nameLine"), "Choose one");
    EXPECT_EQ(text("statusLine"), "Click to pick a shortcut");
    EXPECT_FALSE(shown("runButton"));
    click(view);
    EXPECT_EQ(opened, QStringList{"shortcuts"});
}

TEST_F(ProductivityTilesTest, ShortcutRunsOnceWhileRunningAndTellsTheOutcome)
{
    const QString marker = home.path(QStringLiteral("ran"));
    // The gate keeps the script alive for as long as the test needs. Without it the run could end
    // before the hourglass, the running text and the ignored clicks were checked.
    const QString gate = home.path(QStringLiteral("gate"));
    shortcut(QStringLiteral("Morning Routine"), marker, gate);
    fakes.defaults().setString(QStringLiteral("shortcutWidgetName"), QStringLiteral("Morning Routine"));
    ASSERT_NE(showTile("shortcuts", "shortcuts-idle"), nullptr) << harness.messages().join('\n').toStdString();
    QQuickItem* button = find("runButton");
    EXPECT_EQ(text("nameLine"), "Morning Routine");
    EXPECT_EQ(text("statusLine"), QString::fromUtf8("Click ▶ to run"));
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->property("symbol").toString(), "play.fill");
    EXPECT_EQ(button->property("help").toString(), "Run Morning Routine");

    // The state is checked with no wait in between, so the button has to change within the click
    // itself, not when the script starts. The marker, written by the other process, does need a
    // wait.
    click(button);
    EXPECT_EQ(button->property("symbol").toString(), "hourglass");
    EXPECT_EQ(text("statusLine"), QString::fromUtf8("Running…"));
    EXPECT_EQ(button->property("trigger").toInt(), 1);
    EXPECT_TRUE(opened.isEmpty()) << "the button's click is its own";
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines(marker) == 1; }, 20'000));
    snapshot("shortcuts-running");
    // Clicks while it runs start nothing.
    click(button);
    click(button);
    EXPECT_EQ(button->property("trigger").toInt(), 1);
    EXPECT_TRUE(toasts.isEmpty());

    // Opening for writing creates the empty file, and the temporary QFile closes it at once. The
    // script looks for it every 0.05 seconds and then ends.
    QFile(gate).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("statusLine") == QString::fromUtf8("Click ▶ to run"); }, 20'000));
    EXPECT_EQ(button->property("symbol").toString(), "play.fill");
    // Still one line after three clicks: the two made during the run were dropped, not queued for
    // later.
    EXPECT_EQ(lines(marker), 1);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].title, "Ran Morning Routine");
    EXPECT_EQ(toasts[0].detail, "Shortcuts");
    EXPECT_EQ(toasts[0].symbol, "square.stack.3d.up.fill");

    // The run reads the choice afresh: a shortcut deleted since is named in the failure, with why.
    fakes.defaults().setString(QStringLiteral("shortcutWidgetName"), QStringLiteral("Deleted <b>since</b>"));
    // The name follows the stored setting at once, without a reload. The markup in it has to
    // appear literally, which is what the plain text format ensures; an automatic format could
    // take the tags for rich text.
    EXPECT_EQ(text("nameLine"), "Deleted <b>since</b>");
    EXPECT_EQ(find("nameLine")->property("textFormat").toInt(), Qt::PlainText);
    click(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 2; }, 20'000));
    EXPECT_EQ(toasts[1].title, "Deleted <b>since</b> did not run");
    EXPECT_EQ(toasts[1].detail, "It is not in the shortcuts folder");
    // Awaited separately from the toast, so the test does not depend on which of the two comes
    // first. The marker stays at one line because the failed run started no script.
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("statusLine") == QString::fromUtf8("Click ▶ to run"); }, 20'000));
    EXPECT_EQ(lines(marker), 1);
}

// The gallery's example names a sample; its play button must not run the user's own shortcut.
TEST_F(ProductivityTilesTest, ShortcutPreviewRunsNothing)
{
    const QString marker = home.path(QStringLiteral("ran"));
    shortcut(QStringLiteral("Real"), marker);
    fakes.defaults().setString(QStringLiteral("shortcutWidgetName"), QStringLiteral("Real"));
    ASSERT_NE(showTile("shortcuts", "shortcuts-preview", true), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("nameLine"), "Morning Routine");
    click(find("runButton"));
    EXPECT_EQ(text("statusLine"), QString::fromUtf8("Click ▶ to run"));
    // The next run the hub starts is its first: the preview started none.
    EXPECT_EQ(extras().runShortcut(QStringLiteral("Real")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 1; }, 20'000));
    EXPECT_EQ(lines(marker), 1);
    EXPECT_EQ(toasts[0].title, "Ran Real");
}

TEST_F(ProductivityTilesTest, FolderStates)
{
    // Three visible entries and two hidden ones.
    const QString projects = home.path(QStringLiteral("My Projects"));
    // The count covers the top level: "a.txt", "b" and the folder "c" make three, while ".hidden"
    // and ".git" are left out and the files inside the folders add nothing.
    for (const char* name : {"a.txt", "b", ".hidden", ".git/config", "c/d"})
        home.write(QStringLiteral("My Projects/") + QString::fromLatin1(name), "x");

    // Shown paused, the check has not run: "Checking…" over a line that keeps its height. Live, the
    // tile asks for the check at once.
    ASSERT_NE(showTile("folder", "folder-checking"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->width(), 150);
    EXPECT_EQ(find("header")->property("title").toString(), "Folder");
    EXPECT_EQ(text("messageTitle"), QString::fromUtf8("Checking…"));
    // A single space rather than an empty text, so the line keeps its height and the tile does not
    // jump when the real caption arrives.
    EXPECT_EQ(text("caption"), " ");
    EXPECT_GT(find("caption")->height(), 8);
    EXPECT_FALSE(shown("openButton"));
    setLive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("messageTitle") == "Choose a folder"; }, 20'000));
    EXPECT_EQ(find("header")->property("title").toString(), "Folder");
    EXPECT_EQ(text("caption"), "Click to pick one");
    EXPECT_FALSE(shown("openButton"));
    snapshot("folder-none");
    click(view);
    EXPECT_EQ(opened, QStringList{"folder"});

    // A folder chosen: it shows once the check has read it.
    opened.clear();
    // The setting alone is not enough here: the test asks for a check explicitly and then waits
    // until its result is shown. The header is the last part of the path, "My Projects".
    extras().setFolderWidgetPath(projects);
    extras().folder()->refresh(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("count") == "3"; }, 20'000));
    EXPECT_EQ(find("header")->property("title").toString(), "My Projects");
    EXPECT_EQ(text("count"), "3");
    EXPECT_EQ(text("unit"), "items");
    EXPECT_EQ(text("caption"), QString::fromUtf8("Click ↗ to open"));
    QQuickItem* button = find("openButton");
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->property("help").toString(), "Open in Files");
    snapshot("folder-ready");
    click(button);
    EXPECT_EQ(urls.opened(1), QList<QUrl>{QUrl::fromLocalFile(projects)});
    EXPECT_TRUE(opened.isEmpty());

    // One visible entry is one "item"; a folder gone, or a pipe put in its place, is not found.
    QDir(projects).removeRecursively();
    home.write(QStringLiteral("My Projects/.hidden"), "x");
    home.write(QStringLiteral("My Projects/only"), "x");
    // The path stays the same while its contents go from three visible entries to one, so the
    // clock is moved 31 seconds on before the folder is checked again.
    fakes.clock().current = fakes.clock().current.addSecs(31);
    extras().folder()->refresh(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("count") == "1"; }, 20'000));
    EXPECT_EQ(text("unit"), "item");
    const QString fifo = home.path(QStringLiteral("a pipe"));
    // Opening a pipe for reading blocks until someone writes to it, and nobody does here. A check
    // that simply opened the path would hang, and the wait below would run out.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {home.path(QStringLiteral("gone")), fifo}) {
        extras().setFolderWidgetPath(path);
        extras().folder()->refresh(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return text("messageTitle") == "Folder not found"; }, 20'000));
        EXPECT_EQ(text("caption"), QFileInfo(path).fileName());
        EXPECT_FALSE(shown("openButton"));
        snapshot(QStringLiteral("folder-not-found-") + QFileInfo(path).fileName().replace(QLatin1Char(' '), QLatin1Char('-')));
        // Goes back to the good folder between the two cases. Otherwise "Folder not found" from
        // the first would still be on show and would satisfy the wait for the second before its
        // check had run.
        extras().setFolderWidgetPath(projects);
        extras().folder()->refresh(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return text("count") == "1"; }, 20'000));
    }
}

TEST_F(ProductivityTilesTest, BookmarksEmptyInvitesAndOpensItsPanel)
{
    ASSERT_NE(showTile("bookmarks", "bookmarks-empty"), nullptr) << harness.messages().join('\n').toStdString();
    // An empty list and one not yet read could look alike, so the texts are checked after loading
    // has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return extras().bookmarks()->file()->hasLoaded(); }, 20'000));
    EXPECT_EQ(view->width(), 150);
    EXPECT_EQ(text("emptyTitle"), "Add a site");
    EXPECT_EQ(text("emptyCaption"), "Click to add up to six");
    click(view);
    EXPECT_EQ(opened, QStringList{"bookmarks"});
}

TEST_F(ProductivityTilesTest, BookmarksOpenTheirSitesAndKeepLettersWhileIconsNeverCome)
{
    writeBookmarks({"https://www.ab", "https://a.example/page?q=1", "http://docs.example.org"});
    makeContext();
    BookmarkStore& store = *extras().bookmarks();
    // The list is loaded before the tile is shown, so the first render already has three sites and
    // its width can be checked: 34 for each site plus 20 gives 122.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.file()->hasLoaded(); }, 20'000));
    ASSERT_NE(showTile("bookmarks", "bookmarks-three"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->width(), 122);
    QList<QQuickItem*> sites = itemsNamed(view, "site");
    ASSERT_EQ(sites.size(), 3);
    EXPECT_EQ(sites[1]->x() - (sites[0]->x() + sites[0]->width()), 4);
    QStringList letters, hosts;
    for (QQuickItem* site : sites) {
        letters << textOfChild(site, "letter");
        hosts << REQUIRED(site->findChild<QQuickItem*>("siteIcon"))->property("host").toString();
    }
    EXPECT_EQ(letters, (QStringList{"A", "A", "D"}));
    EXPECT_EQ(hosts, (QStringList{"ab", "a.example", "docs.example.org"}));
    // "ab" is orange, whatever the "www." said.
    EXPECT_EQ(
        REQUIRED(sites[0]->findChild<QQuickItem*>("siteIcon"))->property("tint").value<QColor>(), QColor("#ff9f0a"));
    QStringList help;
    for (QQuickItem* site : sites)
        help << REQUIRED(site->findChild<QObject*>("help"))->property("text").toString();
    EXPECT_EQ(help, (QStringList{"https://www.ab", "https://a.example/page?q=1", "http://docs.example.org"}));

    click(sites[1]);
    EXPECT_EQ(urls.opened(1), QList<QUrl>{QUrl("https://a.example/page?q=1")});
    EXPECT_TRUE(opened.isEmpty()) << "an icon's click is its own";

    // Six sites whose icons never answer: the tile stays as it is, letters and all.
    for (const QString& text : {QStringLiteral("b.example"), QStringLiteral("c.example"), QStringLiteral("d.example")})
        ASSERT_TRUE(store.add(text));
    // Three stored and three added make six, the limit, so the next one is refused and the width
    // stays at 34 * 6 + 20 = 224.
    EXPECT_FALSE(store.add(QStringLiteral("seventh.example")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 6; }, 20'000));
    EXPECT_EQ(view->implicitWidth(), 224);
    // Drawn afresh at its new size for the eye.
    ASSERT_NE(showTile("bookmarks", "bookmarks-six"), nullptr);
    sites = itemsNamed(view, "site");
    ASSERT_EQ(sites.size(), 6);
    for (QQuickItem* site : sites)
        EXPECT_FALSE(REQUIRED(site->findChild<QQuickItem*>("siteIcon"))->property("showsImage").toBool());
}

TEST_F(ProductivityTilesTest, BookmarksWithAHostOfThreeHundredCharacters)
{
    // Five labels of 58 characters and one of five: 300 characters in all.
    QString longHost;
    // Five times 58 letters and a dot make 295, and the last five letters bring it to 300. Each
    // label is within the 63 characters DNS allows, while the whole name is beyond its limit of
    // 253.
    for (int label = 0; label < 5; ++label)
        longHost += QString(58, QLatin1Char('q')) + QLatin1Char('.');
    longHost += QStringLiteral("abcde");
    ASSERT_EQ(longHost.size(), 300);
    writeBookmarks({QStringLiteral("https://") + longHost, QStringLiteral("https://example.org")});
    makeContext();
    ASSERT_TRUE(QTest::qWaitFor([&] { return extras().bookmarks()->file()->hasLoaded(); }, 20'000));
    // Both entries have to survive loading: the long address is neither dropped nor does it take
    // its neighbour with it.
    ASSERT_EQ(extras().bookmarks()->items().size(), 2);
    ASSERT_NE(showTile("bookmarks", "bookmarks-long-host"), nullptr) << harness.messages().join('\n').toStdString();
    const QList<QQuickItem*> sites = itemsNamed(view, "site");
    ASSERT_EQ(sites.size(), 2);
    EXPECT_EQ(textOfChild(sites[0], "letter"), "Q");
    EXPECT_EQ(textOfChild(sites[1], "letter"), "E");
    EXPECT_EQ(view->implicitWidth(), 34 * 2 + 20);
    // Its icon is asked for once, under the whole name, and never comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 2; }, 20'000));
}

// Every extra kind, in the catalogue's order, as the gallery draws it.
const char* const productivityExtraKinds[] = {
    "weekNumber", "countdown", "weekend", "moonPhase", "flipClock", "binaryClock", "meetingPlanner",
    "focusStats", "monthCalendar", "alarm", "breathing", "eyeBreak", "standUp", "habits", "mood", "timer",
    "airQuality", "uvIndex", "rainSoon", "dailyForecast", "feelsLike", "secondCity", "todo", "reminders",
    "tally", "shortcuts", "folder", "bookmarks",
};

// Lists files and folders at all depths, hidden ones included, as paths without their contents.
// Sorting is needed because the iterator promises no order, and two listings are compared as text.
QStringList productivityFilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

TEST_F(ProductivityTilesTest, GalleryPageOfTheExtraKindsShowsSamplesAndMakesNothing)
{
    // The user has lists of their own; the gallery shows its samples all the same.
    writeBookmarks({"https://mine.example"});
    home.write(QStringLiteral(".local/share/Pellandrine/habits.json"), "[]");
    fakes.defaults().setString(QStringLiteral("folderWidgetPath"), home.path(QStringLiteral("mine")));
    makeContext();
    // Our own folders: the data (lists, shortcuts, icons) and the settings.
    const QString data = home.path(QStringLiteral(".local/share/Pellandrine"));
    const QString config = home.path(QStringLiteral(".config/Pellandrine"));
    // Taken after the models are made, so the later comparison covers what drawing the page does
    // and not what setting up the models may write.
    const QStringList filesBefore = productivityFilesUnder(data) + productivityFilesUnder(config);

    QStringList kinds;
    for (const char* kind : productivityExtraKinds)
        kinds << QString::fromLatin1(kind);
    QStringList dispatched;
    // Derives the list from the catalogue and compares it with the one written out above, order
    // included. A kind added, removed or moved in the catalogue has to be changed there too.
    for (const DockWidget widget : DockWidget::allCases())
        if (widget.viewName() == QLatin1String("ExtraWidgetView"))
            dispatched << widget.rawValue();
    ASSERT_EQ(dispatched, kinds);
    view = harness.load(QStringLiteral(R"(
        import QtQuick
        import Quorvelle
        Flow {
            id: page
            property var kinds: []
            property WidgetContext context
            width: 1040
            padding: 12
            spacing: 10
            WidgetEnvironment.widgetsActive: false
            Repeater {
                model: page.kinds
                WidgetView {
                    required property string modelData
                    objectName: "preview"
                    widget: modelData
                    context: page.context
                    isPreview: true
                }
            }
        })"),
                        {{"kinds", kinds}, {"context", QVariant::fromValue(context.get())}});
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    tiles.append(view);
    const QList<QQuickItem*> previews = itemsNamed(view, "preview");
    ASSERT_EQ(previews.size(), kinds.size());
    for (QQuickItem* preview : previews)
        EXPECT_TRUE(preview->property("isDrawn").toBool()) << preview->property("widget").toString().toStdString();
    EXPECT_FALSE(harness.render(view, QStringLiteral("extras-gallery-page"), QSize(1040, int(view->implicitHeight())),
                                QStringLiteral("#3a3f4b"), 200)
                     .isEmpty());

    // The samples.
    EXPECT_TRUE(itemWithText(view, "Morning Routine") != nullptr);
    QStringList folderTitles;
    for (QQuickItem* header : itemsNamed(view, "header"))
        folderTitles << header->property("title").toString();
    EXPECT_TRUE(folderTitles.contains("Projects"));
    EXPECT_TRUE(itemWithText(view, "24") != nullptr);
    // Five sample sites, where the user's own stored list has one, so the number tells whose list
    // is drawn. The folder title works alike: "Projects" is the sample, while the stored path ends
    // in "mine".
    EXPECT_EQ(itemsNamed(view, "site").size(), 5);
    EXPECT_TRUE(itemWithText(view, "Send the invoice to Acme") != nullptr);

    // Nothing made, read, written or fetched for it.
    ExtraModels& hub = extras();
    // These accessors report a model without requiring it to exist, so null means that drawing the
    // previews did not create it. They have to be checked before anything below uses the hub in
    // earnest.
    EXPECT_EQ(hub.habitsIfMade(), nullptr);
    EXPECT_EQ(hub.moodIfMade(), nullptr);
    EXPECT_EQ(hub.todosIfMade(), nullptr);
    EXPECT_EQ(hub.bookmarksIfMade(), nullptr);
    EXPECT_EQ(hub.remindersIfMade(), nullptr);
    EXPECT_EQ(hub.monthIfMade(), nullptr);
    EXPECT_FALSE(hub.hasSecondCity());
    EXPECT_EQ(hub.folder()->state().kind, quorvelle::ProbeState::Kind::loading) << "the folder check did not run";
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ((productivityFilesUnder(data) + productivityFilesUnder(config)).join('\n').toStdString(),
              filesBefore.join('\n').toStdString());

    // Clicks on the examples' own buttons act on nothing.
    for (QQuickItem* site : itemsNamed(view, "site"))
        QTest::mouseClick(view->window(), Qt::LeftButton, {}, site->mapToScene(QPointF(15, 15)).toPoint());
    QTest::mouseClick(view->window(), Qt::LeftButton, {},
        REQUIRED(itemNamed(view, "runButton"))->mapToScene(QPointF(15, 15)).toPoint());
    EXPECT_TRUE(urls.opened().isEmpty());
    EXPECT_TRUE(opened.isEmpty()) << "a preview has no settings to open";
    // No such shortcut is stored, but the run is numbered all the same, so 1 shows that the click
    // on the example's button did not start one before it.
    EXPECT_EQ(hub.runShortcut(QStringLiteral("nothing")), 1) << "the preview ran a shortcut";
}

TEST_F(ProductivityTilesTest, KindsOutsideTheExtrasDrawNothingHere)
{
    makeContext();
    for (const char* widget : {"clock", "nosuchkind", "tiles", ""}) {
        // Loads the extras' view directly and hands it the models, going round the dispatch, to
        // see how it treats kinds it has no drawing for: it still loads, but takes no width.
        QQuickItem* item = harness.load("ExtraWidgetView", {{"widget", widget}, {"extras", QVariant::fromValue(context->extras())}});
        ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_FALSE(item->property("isDrawn").toBool()) << widget;
        EXPECT_EQ(item->implicitWidth(), 0) << widget;
        // This item is not in the fixture's list of tiles, so it is deleted here, before the next
        // one is loaded.
        delete item;
    }
}

} // namespace

