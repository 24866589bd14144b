/*
 * Checks the figures behind the list panels, and which addresses and folders are handed to the
 * desktop. The opening tests run a table of accepted and refused inputs, gather the accepted ones
 * and compare them with what the fake opener received. The others call ExtraPanelFigures with
 * plain values or a habit store's items and compare the finished texts.
 */
#include "ExtrasFixture.h"

#include "support/FakeOpener.h"
#include "support/TestDates.h"
#include "support/TextLocales.h"

#include "calendar/WebLink.h"
#include "extras/ExtraPanelFigures.h"
#include "extras/HabitStore.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

using quorvelle::ExtraPanelFigures;
using quorvelle::WebLink;
using testing_support::DefaultLocale;
using testing_support::utc;

// Named after the file: the tests are compiled in batches.
namespace list_panel_figures_test {

// What the desktop's opener was given, sorted: detached openers may finish in any order.
QList<QUrl> sortedURLs(QList<QUrl> urls)
{
    std::sort(urls.begin(), urls.end());
    return urls;
}

TEST(ListPanelFiguresTest, OnlyWebAddressesReachTheBrowser)
{
    testing_support::FakeOpener desktop;
    // Only http and https with a host open. QUrl turns the scheme to lower case, so the capital
    // form passes; a bare scheme has no host, and one with a space in it is not valid.
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://example.com", true},
        {"http://example.com/a?b=c", true},
        {"https://xn--bcher-kva.example", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"http://a b", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"", false},
    };
    QList<QUrl> expected;
    for (const auto& c : cases) {
        const QUrl url(QString::fromLatin1(c.address));
        EXPECT_EQ(WebLink().open(url), c.opens) << c.address;
        if (c.opens)
            expected.append(url);
    }
    EXPECT_EQ(sortedURLs(desktop.opened(expected.size())), sortedURLs(expected));
}

TEST(ListPanelFiguresTest, OnlyAFolderIsShownInTheFileManager)
{
    extras_tests::ExtrasFixture fixture;
    const QDir root(fixture.home.home());
    ASSERT_TRUE(root.mkpath("Projects/Quorvelle"));
    QFile file(root.filePath("notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString fifo = root.filePath("pipe");
    // Opening a FIFO to read waits for a writer, so a check that opened the path would hang here;
    // the folder test has to go by the file's type.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(root.filePath("Projects"), root.filePath("linked")));

    const auto hub = fixture.hub();
    testing_support::FakeOpener desktop;
    // The relative case names a folder that does exist below the home, and is refused because the
    // path is not absolute.
    const struct {
        const char* name;
        QString path;
        bool opens;
    } cases[] = {
        {"a folder", root.filePath("Projects/Quorvelle"), true},
        {"a link to a folder", root.filePath("linked"), true},
        {"a file", root.filePath("notes.txt"), false},
        {"a FIFO", fifo, false},
        {"gone", root.filePath("Gone"), false},
        {"relative", "Projects", false},
        {"empty", "", false},
    };
    QList<QUrl> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(hub->openFolder(c.path), c.opens) << c.name;
        // The link is expected at the opener under its own path, not that of its target.
        if (c.opens)
            expected.append(QUrl::fromLocalFile(c.path));
    }
    EXPECT_EQ(sortedURLs(desktop.opened(expected.size())), sortedURLs(expected));
}

TEST(ListPanelFiguresTest, TheFolderRowAndItsCount)
{
    const QString home = QStringLiteral("/home/ada");
    // Only the home folder itself and what lies below it are shortened to ~. A bare prefix
    // comparison would turn /home/adam/Music into ~m/Music.
    const struct {
        const char* name;
        QString folder;
        const char* text;
    } cases[] = {
        {"none", QString(), "No folder chosen"},
        {"home", QStringLiteral("/home/ada"), "~"},
        {"inside", QStringLiteral("/home/ada/Documents/Invoices 2026"), "~/Documents/Invoices 2026"},
        // A neighbour whose name starts with the home folder's is no part of it.
        {"neighbour", QStringLiteral("/home/adam/Music"), "/home/adam/Music"},
        {"outside", QStringLiteral("/srv/share"), "/srv/share"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtraPanelFigures::folderText(c.folder, home), QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(ExtraPanelFigures::itemCount(0), "0 items");
    EXPECT_EQ(ExtraPanelFigures::itemCount(1), "1 item");
    // The count is written as the locale writes numbers.
    {
        const DefaultLocale german("de_DE");
        EXPECT_EQ(ExtraPanelFigures::itemCount(12'345), "12.345 items");
    }
}

TEST(ListPanelFiguresTest, HabitRowsComeFromTheStoresItems)
{
    extras_tests::ExtrasFixture fixture;
    const QDateTime now = utc(2026, 12, 12, 7, 0);
    // The numbers are days before now, 0 being today. The seven marks run from the oldest on the
    // left to today on the right, so {1, 3} fills the second and the fourth from the right.
    quorvelle::HabitStore store({{"💧 Water", {0, 1, 2}}, {"Read", {1, 3}}}, now, fixture.zone);
    const QVariantList rows = ExtraPanelFigures::habitRows(store.itemList(), now, fixture.zone);
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap water = rows[0].toMap();
    EXPECT_EQ(water["id"], store.items()[0].id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(water["name"], "💧 Water");
    EXPECT_EQ(water["detail"], QStringLiteral("○○○○●●●   3 days in a row · best 3"));
    EXPECT_EQ(water["isDone"], true);
    const QVariantMap read = rows[1].toMap();
    // Yesterday's entry still counts as a current run of one day although today is open; the gap
    // two days ago keeps the best at 1.
    EXPECT_EQ(read["detail"], QStringLiteral("○○○●○●○   1 day in a row · best 1"));
    EXPECT_EQ(read["isDone"], false);
}

// A shortcut's name is a file's: its line breaks and invisible characters shown as marks of their
// own keep it on one line and show what it holds.
TEST(ListPanelFiguresTest, ShortcutRowsAreOneLineEach)
{
    const QVariantList rows =
        ExtraPanelFigures::shortcutRows(QStringList{"Back up\nphotos", "Mail\r\n\u2028digest", "Focus"}, "");
    ASSERT_EQ(rows.size(), 3);
    // The id keeps the real name, line break included; only the label is changed for display.
    EXPECT_EQ(rows[0].toMap()["id"], "Back up\nphotos");
    EXPECT_EQ(rows[0].toMap()["label"], QString::fromUtf8("Back up␊photos"));
    EXPECT_EQ(rows[1].toMap()["label"], QString::fromUtf8("Mail␍␊\uFFFDdigest"));
    // The last argument filters by name: x is not in Focus, while the empty text above kept all
    // three names.
    EXPECT_EQ(ExtraPanelFigures::shortcutRows(QStringList{"Focus"}, "x").size(), 0);
    // Not ready: no names at all.
    EXPECT_EQ(ExtraPanelFigures::shortcutRows(QVariant(), "").size(), 0);
}

} // namespace list_panel_figures_test

