#include "support/FakeAppIconSource.h"
#include "support/FakeFloatingWindows.h"
#include "support/FakeScheduler.h"
#include "support/FakeShelfClipboard.h"
#include "support/ItemTree.h"
#include "support/OpenPopups.h"
#include "support/ViewHarness.h"

#include "clipboard/ClipThumbnailProvider.h"
#include "clipboard/ShelfClipboard.h"
#include "dock/FloatingPanel.h"
#include "dock/Presentation.h"
#include "dock/ShelfMetrics.h"
#include "dock/kit/AppIcons.h"
#include "dock/kit/IconImageProvider.h"
#include "time/UserLocale.h"

#include <QtCore/QScopeGuard>
#include <PellandrineCore/clipboard/ClipPreview.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string_view>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// Stands in for the shelf's panel: the presentation only orders it in and out.
struct StandInWindow final : PresentedWindow {
    [[nodiscard]] bool isVisible() const override { return visible; }
    void orderFront(bool) override { visible = true; }
    void orderOut() override { visible = false; }
    bool visible = false;
};

class ShelfViewTest : public testing::Test {
protected:
    ShelfViewTest()
        : icons(iconSource)
    {
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(QColor("#ff9f0a"));
        iconSource.installed.insert("org.gnome.TextEditor", QIcon(QPixmap::fromImage(icon)));
        icon.fill(QColor("#30d158"));
        iconSource.installed.insert("firefox", QIcon(QPixmap::fromImage(icon)));
        harness.engine().addImageProvider(ClipThumbnailProvider::providerId, new ClipThumbnailProvider);
        harness.engine().addImageProvider(IconImageProvider::appProviderId, new IconImageProvider(icons));
        clipboard = makeFakeShelfClipboard(harness.engine(), &owner);
        clipboard->setProperty("imageFolder", images.path());
    }
    ~ShelfViewTest() override
    {
        if (view && !view->parent())
            delete view;
    }

    // A photo-like picture of `size`, saved as `name` in the image folder.
    QString writeImage(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, size.height());
        sky.setColorAt(0, QColor("#5e9cff"));
        sky.setColorAt(1, QColor("#ffd29e"));
        painter.fillRect(image.rect(), sky);
        painter.setBrush(QColor("#2c5f2d"));
        painter.drawEllipse(QRectF(-size.width() * 0.2, size.height() * 0.6, size.width() * 1.4, size.height()));
        painter.end();
        image.save(images.filePath(name));
        return name;
    }

    QVariantList library()
    {
        const QDateTime now = QDateTime::currentDateTime();
        QVariantMap text = fakeClip("t1", "text",
            "Meeting notes\n- ship the shelf\n- review the cards\n- lunch at noon\n- call back\n- more\n- and more\n- cut here",
            now.addSecs(-120));
        text["sourceBundleID"] = "org.gnome.TextEditor";
        text["isPinned"] = true;
        QVariantMap link = fakeClip("l1", "link", "https://www.example.org/articles/notch-shelves?ref=1", now.addSecs(-3600));
        link["sourceBundleID"] = "firefox";
        QVariantMap color = fakeClip("c1", "color", " #ff8800\n", now.addSecs(-7200));
        color["sourceBundleID"] = "firefox";
        QVariantMap image = fakeClip("i1", "image", QVariant(), now.addDays(-1));
        image["imageFileName"] = writeImage("photo.png", QSize(1200, 800));
        QVariantMap file = fakeClip("f1", "file", "/home/me/Documents/report.pdf\n\n/home/me/Pictures/\n/home/me/notes.txt",
            now.addDays(-3));
        return { text, link, color, image, file };
    }

    QQuickItem* find(const char* name) const
    {
        if (auto* item = view->findChild<QQuickItem*>(QString::fromLatin1(name)))
            return item;
        // Through the visual tree too: a list's cards have no object parent.
        return itemNamed(view, QString::fromLatin1(name));
    }
    QStringList calls() const { return clipboard->property("calls").toStringList(); }
    // The whole shelf, presented open as the application shows it.
    QQuickItem* loadOpenShelf() { return loadShelf(true); }
    // The whole shelf, open or hidden.
    QQuickItem* loadShelf(bool open)
    {
        FakeScheduler& scheduler = *schedulers.emplace_back(std::make_unique<FakeScheduler>());
        Presentation& presentation = *presentations.emplace_back(std::make_unique<Presentation>(scheduler));
        ShelfMetrics& metrics = *metricsList.emplace_back(std::make_unique<ShelfMetrics>());
        StandInWindow& standIn = *windows.emplace_back(std::make_unique<StandInWindow>());
        if (open)
            presentation.present(standIn, true);
        scheduler.advance(70ms);
        view = harness.load("ShelfView", { { "clipboard", QVariant::fromValue(clipboard) },
                                             { "presentation", QVariant::fromValue(&presentation) },
                                             { "metrics", QVariant::fromValue(&metrics) } });
        return view;
    }

    FakeAppIconSource iconSource;
    AppIcons icons;
    QTemporaryDir images;
    QObject owner;
    QObject* clipboard = nullptr;
    // State of views rendered; it outlives them, since the window of a render stays until the next.
    std::vector<std::unique_ptr<FakeScheduler>> schedulers;
    std::vector<std::unique_ptr<Presentation>> presentations;
    std::vector<std::unique_ptr<ShelfMetrics>> metricsList;
    std::vector<std::unique_ptr<StandInWindow>> windows;
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

TEST_F(ShelfViewTest, RendersItsThreeOutlines)
{
    clipboard->setProperty("items", library());
    clipboard->setProperty("peekSources", QStringList({ "org.gnome.TextEditor", "firefox" }));
    clipboard->setProperty("counts", QVariantMap({ { "pinned", 1 }, { "kind:text", 1 }, { "kind:link", 1 },
                                         { "kind:color", 1 }, { "kind:image", 1 }, { "kind:file", 1 } }));
    clipboard->setProperty("pinNumbers", QVariantMap({ { "t1", 1 } }));
    clipboard->setProperty("currentItemID", "l1");
    clipboard->setProperty("focusedItemID", "");

    struct Form {
        const char* name;
        QSizeF outline;
    };
    FakeScheduler scheduler;
    for (const Form& form : { Form { "hidden", { 166, 24 } }, Form { "peek", { 258, 58 } }, Form { "open", { 808, 342 } } }) {
        SCOPED_TRACE(form.name);
        Presentation& presentation = *presentations.emplace_back(std::make_unique<Presentation>(scheduler));
        ShelfMetrics& metrics = *metricsList.emplace_back(std::make_unique<ShelfMetrics>());
        StandInWindow& window = *windows.emplace_back(std::make_unique<StandInWindow>());
        if (QByteArray(form.name) == "peek")
            presentation.peek(window);
        if (QByteArray(form.name) == "open")
            presentation.present(window, true);
        scheduler.advance(70ms);
        view = harness.load("ShelfView", { { "clipboard", QVariant::fromValue(clipboard) },
                                             { "presentation", QVariant::fromValue(&presentation) },
                                             { "metrics", QVariant::fromValue(&metrics) } });
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 850);
        EXPECT_EQ(view->implicitHeight(), 24 + 368);
        const QString path = harness.render(view, QString("shelf-") + form.name, QSize(850, 392), "#6b7a8f", 900);
        EXPECT_FALSE(path.isEmpty());
        QQuickItem* input = view->property("inputItem").value<QQuickItem*>();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(QSizeF(input->width(), input->height()), form.outline);
        EXPECT_EQ(input->x(), (850 - form.outline.width()) / 2);
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
        view = nullptr;
    }
}

// A picture's thumbnail is decoded and drawn only once the open shelf has drawn a frame: the first
// frame of an opening waits for no decoding, and a shelf that is never opened decodes nothing.
TEST_F(ShelfViewTest, PicturesAreAskedForOnlyOnceTheOpenShelfHasDrawn)
{
    clipboard->setProperty("items", library());
    for (const bool open : { false, true }) {
        SCOPED_TRACE(open ? "open" : "hidden");
        loadShelf(open);
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        // The cards are made ahead of the opening, as the application makes them.
        QMetaObject::invokeMethod(view, "makeFirstCards");
        QQuickItem* thumbnail = find("thumbnail");
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_TRUE(thumbnail->property("source").toUrl().isEmpty());
        EXPECT_FALSE(harness.render(view, QString("shelf-pictures-") + (open ? "open" : "hidden"), QSize(850, 392),
                         "#6b7a8f", 300).isEmpty());
        if (open) {
            // Image.Ready
            EXPECT_TRUE(QTest::qWaitFor([&] { return thumbnail->property("status").toInt() == 1; }, 10000));
        } else {
            EXPECT_TRUE(thumbnail->property("source").toUrl().isEmpty());
        }
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
        view = nullptr;
    }
}

// Content that fills the open shelf, as cards do when the outline grows under them, shows only
// inside the outline: never in the flares beside the walls, nor below the bottom corners' curves.
TEST_F(ShelfViewTest, ContentShowsOnlyInsideTheOutline)
{
    ASSERT_NE(loadOpenShelf(), nullptr) << harness.messages().join('\n').toStdString();
    QQuickItem* content = find("openContent");
    ASSERT_NE(content, nullptr);
    QQmlComponent probeType(&harness.engine());
    probeType.setData("import QtQuick\nRectangle { color: \"#ff0000\" }", QUrl());
    auto* probe = qobject_cast<QQuickItem*>(probeType.create());
    ASSERT_NE(probe, nullptr);
    probe->setParent(content);
    probe->setParentItem(content);
    probe->setSize(QSizeF(content->width(), content->height()));
    const QString path = harness.render(view, "shelf-content-clip", QSize(850, 392), "#6b7a8f", 900);
    ASSERT_FALSE(path.isEmpty());
    const QImage picture(path);
    ASSERT_EQ(picture.size(), QSize(850, 392));

    // The open outline: 808 x 342 centred, walls at 35 and 815, bottom corners of 28.
    const auto red = [&](int x, int y) { return qRed(picture.pixel(x, y)); };
    struct Pixel {
        const char* where;
        QPoint at;
        bool content;
    };
    const Pixel pixels[] = {
        { "below the bottom-left curve", { 36, 339 }, false },
        { "below the bottom-left curve, higher", { 35, 334 }, false },
        { "below the bottom-right curve", { 813, 339 }, false },
        { "below the bottom-right curve, higher", { 814, 334 }, false },
        { "in the left flare", { 30, 30 }, false },
        { "in the right flare", { 819, 30 }, false },
        { "inside the bottom-left corner", { 45, 331 }, true },
        { "inside the bottom-right corner", { 804, 331 }, true },
        { "along the left wall", { 45, 200 }, true },
        { "along the bottom", { 425, 332 }, true },
    };
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(p.where);
        // The background's red is 0x6b; the shadow and the outline only darken it.
        if (p.content)
            EXPECT_GT(red(p.at.x(), p.at.y()), 0xf0);
        else
            EXPECT_LE(red(p.at.x(), p.at.y()), 0x6b + 2);
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    view = nullptr;
}

TEST_F(ShelfViewTest, ListShowsEmptyStatesTheUndoNoticeAndPicksAClickedCard)
{
    // Built apart: the shelf's list without the panel's presentation around it.
    view = harness.load("ClipboardShelf", { { "clipboard", QVariant::fromValue(clipboard) }, { "isShown", true } });
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    view->setSize(QSizeF(752, 264));
    ASSERT_FALSE(harness.render(view, "shelf-list-empty", QSize(752, 264), "#000000").isEmpty());
    const auto text = [&](const char* name) {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    };
    EXPECT_EQ(text("emptyTitle"), "Copy something");
    EXPECT_EQ(text("emptyDescription"), "Your copies appear here.");

    // Clips in the library, none passing the filter.
    clipboard->setProperty("clipCount", 5);
    EXPECT_EQ(text("emptyTitle"), "No matches");
    EXPECT_EQ(text("emptyDescription"), "Try another filter or search.");

    clipboard->setProperty("undoableCount", 1);
    EXPECT_EQ(text("undoText"), "Deleted 1 clip");
    clipboard->setProperty("undoableCount", 3);
    EXPECT_EQ(text("undoText"), "Deleted 3 clips");

    // A click on a card focuses it and copies it; then the pick is reported.
    QSignalSpy picked(view, SIGNAL(picked(QVariant)));
    clipboard->setProperty("items", library());
    clipboard->setProperty("calls", QVariantList());
    // The cards' entrance settles, so the click lands on the card where it rests.
    QTest::qWait(300);
    QQuickItem* card = find("cardArea");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, card->mapToScene(QPointF(80, 60)).toPoint());
    EXPECT_EQ(calls(), QStringList({ "focus:t1", "copy:t1" }));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.first().first().toMap()["id"], "t1");
    harness.grab("shelf-list");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    view = nullptr;
}

// Each card's day label is told from its own row, which names when the clip before it was made: a
// label starts each day, and the clip under it without one shares its day.
TEST_F(ShelfViewTest, ADayLabelStartsEachDayOfTheStrip)
{
    const QDateTime noon(QDate(2026, 5, 13), QTime(12, 0));
    clipboard->setProperty("now", noon);
    clipboard->setProperty("items", QVariantList { fakeClip("a", "text", "a", noon.addSecs(-3600)),
        fakeClip("b", "text", "b", noon.addSecs(-7200)), fakeClip("c", "text", "c", noon.addSecs(-14 * 3600)),
        fakeClip("d", "text", "d", noon.addSecs(-26 * 3600)), fakeClip("e", "text", "e", noon.addDays(-3)) });
    view = harness.load("ClipboardShelf", { { "clipboard", QVariant::fromValue(clipboard) }, { "isShown", true } });
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    view->setSize(QSizeF(1200, 264));
    ASSERT_FALSE(harness.render(view, "shelf-day-labels", QSize(1200, 264), "#000000").isEmpty());
    QStringList labels;
    for (QQuickItem* label : itemsNamed(view, "dayLabel"))
        labels.append(label->property("text").toString());
    // The weekday in the user's own date order.
    const QString weekday = pellandrine::ClipPreview::dayHeader(noon.addDays(-3), std::nullopt, noon, UserLocale::time())
                                .value_or(QString());
    EXPECT_EQ(labels, QStringList({ "Today", " ", "Yesterday", " ", weekday }));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    view = nullptr;
}

// The chips are controls of the keyboard too: Tab reaches the row, the arrows walk it, Space and
// Return work a chip, and the one with the keyboard wears the panels' focus ring.
TEST_F(ShelfViewTest, ChipsAreWorkedFromTheKeyboard)
{
    clipboard->setProperty("items", library());
    clipboard->setProperty("collections", QVariantList({ QVariantMap({ { "id", "w" }, { "name", "Work" } }) }));
    view = harness.load("ClipboardShelf", { { "clipboard", QVariant::fromValue(clipboard) }, { "isShown", true } });
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    view->setSize(QSizeF(752, 264));
    ASSERT_FALSE(harness.render(view, "shelf-list-chips", QSize(752, 264), "#000000", 300).isEmpty());
    QQuickWindow* window = view->window();
    const auto focused = [&] { return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString(); };
    const auto ring = [&](const char* chip) {
        QQuickItem* background = itemNamed(find(chip), QStringLiteral("chipBackground"));
        return background ? background->property("border").value<QObject*>()->property("color").value<QColor>() : QColor();
    };

    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(focused(), "pinnedChip");
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(focused(), "allChip");
    EXPECT_EQ(ring("allChip"), QColor("#0a84ff"));
    EXPECT_EQ(ring("pinnedChip").alpha(), 0);
    QTest::keyClick(window, Qt::Key_Space);
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(calls(), QStringList({ "filter:all", "filter:kind:link" }));
    EXPECT_FALSE(harness.grab("shelf-chip-focus").isEmpty());

    // Back past the first chip nothing moves; Tab goes on to the next chip.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(focused(), "pinnedChip");
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(focused(), "allChip");

    // "+" opens the popover with its field ready; the field's Return adds, and "+" has the keyboard
    // again.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(focused(), "addCollectionChip");
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "collectionNameField"; }, 5000));
    for (const char c : std::string_view("Trips"))
        QTest::keyClick(window, c);
    EXPECT_FALSE(harness.grab("shelf-new-collection-from-keys").isEmpty());
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(calls().contains("createCollection:Trips"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "addCollectionChip"; }, 5000));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    view = nullptr;
}

TEST_F(ShelfViewTest, DrawsEachKindOfCard)
{
    const QVariantList clips = library();
    const char* names[] = { "text", "link", "color", "image", "file" };
    for (int i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const QVariantMap clip = clips[i].toMap();
        const bool current = clip["id"] == "l1";
        view = harness.load("ClipCard", { { "item", clip }, { "isCurrent", current },
                                            { "shortcut", clip["isPinned"].toBool() ? 4 : 0 },
                                            { "imageFolder", images.path() } });
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(QSizeF(view->width(), view->height()), QSizeF(170, 178));
        EXPECT_FALSE(harness.render(view, QString("clip-card-") + names[i], QSize(190, 198), "#000000", 300).isEmpty());
        if (i == 0) {
            // Without collections the menu is Copy, Pin or Unpin, a divider and Delete.
            QObject* menu = view->findChild<QObject*>("cardMenu");
            ASSERT_NE(menu, nullptr);
            QMetaObject::invokeMethod(menu, "open");
            EXPECT_EQ(menu->property("count").toInt(), 4);
            QMetaObject::invokeMethod(menu, "close");
            view->setProperty("collections", QVariantList({ QVariantMap({ { "id", "w" }, { "name", "Work" } }) }));
            QMetaObject::invokeMethod(menu, "open");
            EXPECT_EQ(menu->property("count").toInt(), 5);
            QMetaObject::invokeMethod(menu, "close");
        }
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
        view = nullptr;
    }
}

// A file card names each file of the clip whole, as the history keeps it: the folder "x" + line
// feed holding a file that spells another path is one file, "id_rsa", not "x" and "id_rsa"; a
// name that hides its extension behind U+202E shows the mark. A screen reader reads the same.
TEST_F(ShelfViewTest, AFileCardNamesEachFileWholeAndShowsWhatItsNameHolds)
{
    pellandrine::ClipItem clip;
    clip.id = QUuid::createUuid();
    clip.kind = pellandrine::ClipKind::file;
    clip.filePaths = { "/home/me/x\n/home/me/.ssh/id_rsa", "/home/me/report\u202Efdp.exe", "/home/me/notes\nfinal.txt" };
    clip.text = pellandrine::ClipItem::filesText(clip.filePaths);
    clip.createdAt = QDateTime::currentDateTime();
    view = harness.load("ClipCard", { { "item", ShelfClipboard::toMap(clip) }, { "imageFolder", images.path() } });
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(harness.render(view, "clip-card-file-names", QSize(190, 198), "#000000", 300).isEmpty());
    const QString shown = QString::fromUtf8("id_rsa, report\uFFFDfdp.exe, notes␊final.txt");
    EXPECT_EQ(textOfChild(view, "fileNames"), shown);
    QQuickItem* card = find("cardArea");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->property("accessibleName").toString(), shown);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The shelf's menus open whole (no text cut) inside the shelf's window, and the window takes
// clicks over them, also where they reach past the shelf's outline: no click on a menu line may
// fall through to the window behind.
TEST_F(ShelfViewTest, MenusOpenWholeInsideTheWindowAndItsInputShape)
{
    clipboard->setProperty("items", library());
    clipboard->setProperty("collections", QVariantList({ QVariantMap({ { "id", "w" }, { "name", "Work" } }),
                                              QVariantMap({ { "id", "r" }, { "name", "Recipes for a long weekend" } }) }));
    clipboard->setProperty("filterKey", "kind:image");
    clipboard->setProperty("clearKindTitle", "Clear All Images");
    ASSERT_NE(loadOpenShelf(), nullptr) << harness.messages().join('\n').toStdString();

    FakeFloatingWindows desktop;
    FloatingPanel panel(desktop, { FloatingWindows::Role::Shelf, FloatingPanel::floatingLevel, QSize(850, 392), true, false });
    panel.setContent(view);
    // The panel owns the view from here, and deletes it before the fixture could.
    const auto forget = qScopeGuard([this] { view = nullptr; });
    QQuickItem* outline = view->property("inputItem").value<QQuickItem*>();
    panel.setInputItem(outline);
    panel.window().show();
    QQuickWindow& window = panel.window();
    // The shelf's entrance settles before its input region is read.
    QTest::qWait(900);
    const QRect outlineRect = outline->mapRectToScene(QRectF(0, 0, outline->width(), outline->height())).toRect();

    const auto takesClicksOver = [&](const QRectF& frame) {
        return desktop.inputRegions.value(&window).contains(frame.toAlignedRect());
    };
    const auto center = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); };
    // A press outside a menu closes it (and its submenu).
    const auto closeAll = [&] {
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(4, 4));
        // The menus' exit ends before the next one opens.
        QTest::qWait(300);
    };

    struct Case {
        const char* name;
        std::function<void()> open;
        int popups;
    };
    const Case cases[] = {
        { "clear-menu", [&] { QTest::mouseClick(&window, Qt::LeftButton, {}, center(find("clearButton"))); }, 1 },
        // The last card at the strip's right end, near the window's bottom and right edges.
        { "card-menu", [&] {
             // The rightmost card the strip shows whole.
             QQuickItem* last = nullptr;
             for (QQuickItem* preview : itemsNamed(view, "preview")) {
                 const QRectF frame = preview->mapRectToScene(QRectF(0, 0, preview->width(), preview->height()));
                 if (frame.right() < outlineRect.right() - 14 && (!last || frame.x() > last->mapToScene(QPointF()).x()))
                     last = preview;
             }
             ASSERT_NE(last, nullptr);
             QTest::mouseClick(&window, Qt::RightButton, {}, last->mapToScene(QPointF(last->width() - 6, last->height() - 6)).toPoint());
         }, 1 },
        { "card-menu-collections", [&] {
             QQuickItem* first = itemsNamed(view, "preview").first();
             QTest::mouseClick(&window, Qt::RightButton, {}, center(first));
             // The menu's entrance settles before its row is found under the pointer.
             QTest::qWait(300);
             QQuickItem* collections = itemWithText(openPopups(window).first().item, "Collections");
             ASSERT_NE(collections, nullptr);
             QTest::mouseMove(&window, center(collections));
             QTest::mouseClick(&window, Qt::LeftButton, {}, center(collections));
         }, 2 },
        { "collection-menu", [&] {
             QTest::mouseClick(&window, Qt::RightButton, {}, center(find("collectionChip_Recipes for a long weekend")));
         }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        // The menus' entrance settles before their frames are read.
        QTest::qWait(400);
        // A tooltip of what the pointer rests on may have come up meanwhile: only the menus count.
        QList<OpenPopup> popups = openPopups(window);
        popups.removeIf([](const OpenPopup& popup) {
            return popup.item->parent() && popup.item->parent()->inherits("QQuickToolTip");
        });
        QStringList shown;
        for (const OpenPopup& popup : popups)
            shown.append(QStringLiteral("%1 at %2,%3 %4x%5").arg(QString::fromLatin1(popup.item->metaObject()->className()))
                             .arg(popup.frame.x()).arg(popup.frame.y()).arg(popup.frame.width()).arg(popup.frame.height()));
        ASSERT_EQ(popups.size(), c.popups) << shown.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(popupsThatDoNotFit(window).isEmpty()) << popupsThatDoNotFit(window).join('\n').toStdString();
        for (const OpenPopup& popup : popups)
            EXPECT_TRUE(takesClicksOver(popup.frame)) << "no clicks over " << popup.frame.x() << "," << popup.frame.y();
        const QImage picture = window.grabWindow();
        EXPECT_TRUE(picture.save(ViewHarness::screenshotPath(QStringLiteral("shelf-%1.png").arg(c.name))));
        closeAll();
        ASSERT_TRUE(openPopups(window).isEmpty());
        // Closed, the window takes clicks over the outline only again.
        EXPECT_EQ(desktop.inputRegions.value(&window), QRegion(outlineRect));
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace

namespace {

// A clip of megabytes: its card lays out the prefix the model made, and still shows seven lines,
// the last one cut off, as it would with the whole text.
TEST_F(ShelfViewTest, ATextCardLaysOutOnlyThePrefixItShows)
{
    QStringList lines;
    for (int i = 0; i < 200'000; ++i)
        lines.append(QStringLiteral("line %1 of a very long clip").arg(i));
    const QString text = lines.join(QLatin1Char('\n'));
    const QString cardText = pellandrine::ClipPreview::cardText(text);
    view = harness.load("ClipCard", { { "item", QVariantMap { { "id", "big" }, { "kind", "text" }, { "text", text },
                                                    { "cardText", cardText }, { "createdAt", QDateTime::currentDateTime() },
                                                    { "isPinned", false }, { "collectionIDs", QVariantList() } } } });
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(harness.render(view, "clip-card-long-text", QSize(190, 198), "#000000", 100).isEmpty());
    QQuickItem* preview = find("previewText");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->property("text").toString(), cardText);
    EXPECT_LT(cardText.size(), 400);
    EXPECT_EQ(preview->property("lineCount").toInt(), 7);
    EXPECT_TRUE(preview->property("truncated").toBool());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    view = nullptr;
}

} // namespace

namespace {

QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The snippet editor's and the new-collection popover's main buttons are the panels' own: the accent
// blue under white text on their dark cards, never Qt's light stock button.
TEST_F(ShelfViewTest, PopoverButtonsAreThePanelsOwn)
{
    view = harness.load("ShelfTools", { { "clipboard", QVariant::fromValue(clipboard) } });
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    view->setPosition(QPointF(170, 8));
    ASSERT_FALSE(harness.render(view, "shelf-tools", QSize(480, 220), "#1c1c1e").isEmpty());
    QQuickWindow* window = view->window();
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(find("snippetButton")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->activeFocusItem() && window->activeFocusItem()->objectName() == "snippetText"; }, 5000));
    for (const char c : std::string_view("Thanks"))
        QTest::keyClick(window, c);
    QQuickItem* save = find("saveSnippetButton");
    ASSERT_NE(save, nullptr);
    // A picture once the editor's entrance has settled.
    QTest::qWait(300);
    const QImage picture(harness.grab("shelf-snippet-editor"));
    ASSERT_FALSE(picture.isNull());
    // Left of its text the button is the accent blue (#0a84ff).
    const QColor face = picture.pixelColor(save->mapToScene(QPointF(4, save->height() / 2)).toPoint());
    EXPECT_LT(face.red(), 40) << qPrintable(face.name());
    EXPECT_GT(face.blue(), 220) << qPrintable(face.name());
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(save));
    EXPECT_TRUE(calls().contains("copyText:Thanks"));
    EXPECT_FALSE(view->property("isWriting").toBool());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    view = nullptr;

    view = harness.load("ClipboardShelf", { { "clipboard", QVariant::fromValue(clipboard) }, { "isShown", true } });
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    view->setSize(QSizeF(752, 264));
    ASSERT_FALSE(harness.render(view, "shelf-list-for-popover", QSize(752, 264), "#000000").isEmpty());
    window = view->window();
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(find("addCollectionChip")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->activeFocusItem() && window->activeFocusItem()->objectName() == "collectionNameField"; }, 5000));
    for (const char c : std::string_view("Trips"))
        QTest::keyClick(window, c);
    QQuickItem* add = find("addCollectionButton");
    ASSERT_NE(add, nullptr);
    // A picture once the popover's entrance has settled.
    QTest::qWait(300);
    const QImage popover(harness.grab("shelf-new-collection"));
    const QColor addFace = popover.pixelColor(add->mapToScene(QPointF(4, add->height() / 2)).toPoint());
    EXPECT_LT(addFace.red(), 40) << qPrintable(addFace.name());
    EXPECT_GT(addFace.blue(), 220) << qPrintable(addFace.name());
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(add));
    EXPECT_TRUE(calls().contains("createCollection:Trips"));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    view = nullptr;
}

// The undo notice rests below the cards, never over the footers that carry their source and age.
TEST_F(ShelfViewTest, TheUndoNoticeLeavesTheCardsFootersFree)
{
    clipboard->setProperty("items", library());
    // The list as the open shelf lays it out, and a taller one.
    for (const double height : { 250.0, 300.0 }) {
        SCOPED_TRACE(height);
        view = harness.load("ClipboardShelf", { { "clipboard", QVariant::fromValue(clipboard) }, { "isShown", true } });
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        view->setSize(QSizeF(752, height));
        clipboard->setProperty("undoableCount", 2);
        ASSERT_FALSE(harness.render(view, QStringLiteral("shelf-undo-notice-%1").arg(height), QSize(752, int(height) + 20), "#000000", 900).isEmpty());
        QQuickItem* notice = find("undoNotice");
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(notice->isVisible());
        const QRectF noticeFrame = notice->mapRectToScene(QRectF(0, 0, notice->width(), notice->height()));
        double lowestFooter = 0;
        for (QQuickItem* age : itemsNamed(view, "age"))
            lowestFooter = std::max(lowestFooter, age->mapRectToScene(QRectF(0, 0, age->width(), age->height())).bottom());
        ASSERT_GT(lowestFooter, 0);
        EXPECT_GE(noticeFrame.top(), lowestFooter);
        // It stays inside the margin the shelf keeps under the list (14 points).
        EXPECT_LE(noticeFrame.bottom(), view->mapToScene(QPointF(0, height)).y() + 14);
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
        clipboard->setProperty("undoableCount", 0);
        view = nullptr;
    }
}

// In the open shelf the notice rests whole inside the clip of the outline's walls, its shadow
// included, and still clear of the cards' footers.
TEST_F(ShelfViewTest, TheUndoNoticeRestsWholeInsideTheOpenShelf)
{
    clipboard->setProperty("items", library());
    ASSERT_NE(loadOpenShelf(), nullptr) << harness.messages().join('\n').toStdString();
    clipboard->setProperty("undoableCount", 2);
    ASSERT_FALSE(harness.render(view, "shelf-undo-notice-open", QSize(850, 392), "#6b7a8f", 900).isEmpty());
    QQuickItem* notice = find("undoNotice");
    QQuickItem* clip = find("contentClip");
    ASSERT_TRUE(notice && clip);
    ASSERT_TRUE(notice->isVisible());
    const QRectF noticeFrame = notice->mapRectToScene(QRectF(0, 0, notice->width(), notice->height() + 2));
    const QRectF clipFrame = clip->mapRectToScene(QRectF(0, 0, clip->width(), clip->height()));
    EXPECT_LE(noticeFrame.bottom(), clipFrame.bottom());
    double lowestFooter = 0;
    for (QQuickItem* age : itemsNamed(view, "age"))
        lowestFooter = std::max(lowestFooter, age->mapRectToScene(QRectF(0, 0, age->width(), age->height())).bottom());
    ASSERT_GT(lowestFooter, 0);
    EXPECT_GE(noticeFrame.top(), lowestFooter);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    clipboard->setProperty("undoableCount", 0);
    view = nullptr;
}

// A copy that could not be read is told in the same place, without an undo; deleted clips that can
// still come back take the place while they can.
TEST_F(ShelfViewTest, ASkippedCopyIsToldWhereTheUndoNoticeFloats)
{
    clipboard->setProperty("items", library());
    view = harness.load("ClipboardShelf", { { "clipboard", QVariant::fromValue(clipboard) }, { "isShown", true } });
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    view->setSize(QSizeF(752, 250));
    QQuickItem* notice = find("undoNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());
    const QString skipped = QStringLiteral("Skipped a copy: the program stopped sending it.");
    clipboard->setProperty("skippedNotice", skipped);
    ASSERT_FALSE(harness.render(view, QStringLiteral("shelf-skipped-notice"), QSize(752, 270), "#000000", 900).isEmpty());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(find("skippedText")->isVisible());
    EXPECT_EQ(find("skippedText")->property("text").toString(), skipped);
    EXPECT_FALSE(find("undoText")->isVisible());
    EXPECT_FALSE(find("undoButton")->isVisible());

    clipboard->setProperty("undoableCount", 1);
    EXPECT_TRUE(find("undoText")->isVisible());
    EXPECT_TRUE(find("undoButton")->isVisible());
    EXPECT_FALSE(find("skippedText")->isVisible());
    clipboard->setProperty("undoableCount", 0);
    clipboard->setProperty("skippedNotice", QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, 5000));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    view = nullptr;
}

// A card's icons: the application a clip came from, ours for the clips we made, the icon theme's
// icon of a file's type, and a drawn stand-in where the theme has none; the dashed placeholder only
// for an application the desktop does not know.
TEST_F(ShelfViewTest, CardsShowRealIcons)
{
    const QString ownID = QGuiApplication::desktopFileName();
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvelle"));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const auto restore = qScopeGuard([&] {
        QGuiApplication::setDesktopFileName(ownID);
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    });
    // A theme of one icon: a PDF's.
    QTemporaryDir themes;
    QDir(themes.path()).mkpath("Small/32x32/mimetypes");
    QFile index(themes.filePath("Small/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Small\nDirectories=32x32/mimetypes\n\n[32x32/mimetypes]\nSize=32\nContext=MimeTypes\nType=Fixed\n");
    index.close();
    QImage pdf(32, 32, QImage::Format_ARGB32);
    pdf.fill(QColor("#e0443e"));
    ASSERT_TRUE(pdf.save(themes.filePath("Small/32x32/mimetypes/application-pdf.png")));
    QIcon::setThemeSearchPaths({ themes.path() });
    QIcon::setThemeName(QStringLiteral("Small"));

    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* name;
        QVariantMap clip;
        const char* icon;
        const char* shown;
        bool drawn;
    };
    QVariantMap snippet = fakeClip("s1", "text", "Thanks, I will look at it today.", now);
    snippet["sourceBundleID"] = "quorvelle";
    QVariantMap copied = fakeClip("t1", "text", "Some text", now);
    copied["sourceBundleID"] = "org.gnome.TextEditor";
    QVariantMap gone = fakeClip("g1", "text", "From an app since removed", now);
    gone["sourceBundleID"] = "org.example.Gone";
    const Case cases[] = {
        { "own", snippet, "sourceIcon", "own", false },
        { "application", copied, "sourceIcon", "application", false },
        { "unknown-application", gone, "sourceIcon", "placeholder", false },
        { "file-with-theme-icon", fakeClip("f1", "file", "/home/me/Documents/report.pdf", now), "fileIcon", "file", false },
        { "file-without-theme-icon", fakeClip("f2", "file", "/home/me/data.qrvl-unknown", now), "fileIcon", "file", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view = harness.load("ClipCard", { { "item", c.clip }, { "imageFolder", images.path() } });
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        const QImage picture(harness.render(view, QString("clip-card-icon-") + c.name, QSize(190, 198), "#000000", 300));
        ASSERT_FALSE(picture.isNull());
        QQuickItem* icon = find(c.icon);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->isVisible());
        EXPECT_EQ(icon->property("shownIcon").toString(), c.shown);
        EXPECT_EQ(icon->property("showsFallbackSymbol").toBool(), c.drawn);
        // A whole icon is drawn where it stands, not the placeholder's few dashes.
        const QRect area = icon->mapRectToScene(icon->boundingRect()).toRect();
        int lit = 0;
        qint64 red = 0;
        qint64 blue = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                lit += qGray(pixel.rgb()) > 60 ? 1 : 0;
                red += pixel.red();
                blue += pixel.blue();
            }
        }
        if (QByteArray(c.shown) != "placeholder") {
            EXPECT_GT(lit, area.width() * area.height() / 8);
        }
        if (QByteArray(c.shown) == "own") {
            EXPECT_GT(blue, 2 * red);
        }
        if (QByteArray(c.name) == "file-with-theme-icon") {
            EXPECT_EQ(picture.pixelColor(centreOf(icon)), QColor("#e0443e"));
        }
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
        view = nullptr;
    }
}

} // namespace
