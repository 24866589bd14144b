#include "clipboard/ShelfPanelController.h"
#include "dock/ToastController.h"
#include "dock/ViewItem.h"

#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"

#include "clipboard/ClipboardModel.h"
#include "clipboard/ClipboardPreferences.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;

namespace {

// The wheel events that reach the shelf's window after the controller has seen them.
class WheelRecorder : public QObject {
public:
    QList<QPoint> deltas;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel)
            deltas.append(static_cast<QWheelEvent*>(event)->angleDelta());
        return false;
    }
};

// A 1440 x 900 first screen with a 30-point panel at the top, and a 1920 x 1080 screen to its
// right. The hover strip lies at (590, 0, 260, 2).
class ShelfPanelControllerTest : public testing::Test {
protected:
    ShelfPanelControllerTest()
    {
        fakes.screens().areas = { { QRectF(0, 0, 1440, 900), QRectF(0, 30, 1440, 870) },
            { QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080) } };
        pointerTo({ 720, 400 });
        engine.addImportPath(QStringLiteral("qrc:/"));
        settings = std::make_unique<ClipboardPreferences>(*fakes.platform.defaults);
        toast = std::make_unique<ToastController>(engine, fakes.floatingWindows(), fakes.scheduler(), fakes.screens());
        clipboard = std::make_unique<ClipboardModel>(
            ClipboardModel::Services { *fakes.platform.paths, fakes.log(), fakes.clock(), fakes.scheduler(),
                fakes.pasteboard(), "quorvelle" },
            *settings);
        shelf = makeShelf();
        settle();
    }
    std::unique_ptr<ShelfPanelController> makeShelf()
    {
        return std::make_unique<ShelfPanelController>(
            ShelfPanelController::Services { engine, fakes.floatingWindows(), fakes.scheduler(), fakes.screens(),
                fakes.displays(), fakes.clock(), fakes.screenTools() },
            *clipboard, *settings, *toast);
    }
    ~ShelfPanelControllerTest() override
    {
        shelf.reset();
        toast.reset();
        clipboard.reset();
    }

    void settle(std::chrono::milliseconds time = 0ms)
    {
        QCoreApplication::processEvents();
        fakes.scheduler().advance(time);
        QCoreApplication::processEvents();
    }
    void pointerTo(QPointF p) { fakes.screens().pointerAt = p; }
    FakeEdgeStrip& strip() { return *fakes.floatingWindows().strips.first(); }
    [[nodiscard]] bool lastShowWasKey()
    {
        for (auto it = fakes.floatingWindows().preparations.crbegin(); it != fakes.floatingWindows().preparations.crend();
             ++it) {
            if (it->window == &shelf->panel().window())
                return it->activate;
        }
        return false;
    }
    [[nodiscard]] Presentation& presentation() { return shelf->presentation(); }
    // Copies made in other applications, oldest first: the newest ends up first in the list.
    void copyTexts(const QStringList& texts)
    {
        clipboard->start();
        for (const QString& text : texts) {
            fakes.pasteboard().copyText(text);
            clipboard->pollPasteboard();
            // The copy is read on a worker and recorded on the main thread.
            do
                settle(10ms);
            while (clipboard->isCapturing());
        }
    }
    void openByCommand()
    {
        shelf->toggleByCommand();
        settle();
    }
    void press(QKeyEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {}, quint32 scanCode = 0)
    {
        QKeyEvent event(type, key, modifiers, scanCode, 0, 0);
        QCoreApplication::sendEvent(&shelf->panel().window(), &event);
    }
    bool keyUsed(int key, Qt::KeyboardModifiers modifiers = {}, quint32 scanCode = 0)
    {
        return shelf->handleKey(key, modifiers, scanCode);
    }
    // Keys as the desktop delivers them to the shelf's window: through the shortcuts, the
    // controller's filter and then the item with the keyboard.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&shelf->panel().window(), key, modifiers);
        settle();
    }
    void type(const char* text)
    {
        for (const char* c = text; *c != 0; ++c)
            QTest::keyClick(&shelf->panel().window(), *c);
        settle();
    }
    QObject* viewPart(const char* name) const
    {
        return shelf->view()->findChild<QObject*>(QString::fromLatin1(name));
    }
    [[nodiscard]] QString focusName() { return shelf->panel().window().activeFocusItem()
            ? shelf->panel().window().activeFocusItem()->objectName() : QString(); }

    TempHome home;
    FakePlatform fakes { home };
    QQmlEngine engine;
    std::unique_ptr<ClipboardPreferences> settings;
    std::unique_ptr<ClipboardModel> clipboard;
    std::unique_ptr<ToastController> toast;
    std::unique_ptr<ShelfPanelController> shelf;
};

// As the start-up makes it, once the bar is on screen: a slice at a time between the event loop's
// other work. An opening (or a test asking for the view) before it is done finishes it at once.
TEST_F(ShelfPanelControllerTest, AViewMadeInTheBackgroundIsFinishedByTheEventLoopOrAtOnceWhenNeeded)
{
    SlicedIncubation incubation;
    engine.setIncubationController(&incubation);
    const auto shownIn = [&](QQuickItem* view) { return view && view->window() == &shelf->panel().window(); };

    shelf = makeShelf();
    shelf->prepareView();
    EXPECT_GT(incubation.incubatingObjectCount(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return incubation.incubatingObjectCount() == 0; }, 10000));
    EXPECT_TRUE(shownIn(shelf->view()));

    shelf = makeShelf();
    shelf->prepareView();
    ASSERT_GT(incubation.incubatingObjectCount(), 0);
    openByCommand();
    EXPECT_EQ(incubation.incubatingObjectCount(), 0);
    EXPECT_TRUE(presentation().isShown());
    EXPECT_TRUE(shownIn(shelf->view()));
    ASSERT_NE(viewPart("searchInput"), nullptr);
}

TEST_F(ShelfPanelControllerTest, MakesItsViewAndWatchesTheStripAtTheTopCentre)
{
    ASSERT_NE(shelf->view(), nullptr);
    EXPECT_EQ(shelf->panel().level(), 26);
    EXPECT_TRUE(strip().orderedIn);
    EXPECT_EQ(strip().frame, QRect(590, 0, 260, 2));
    EXPECT_FALSE(shelf->panel().isVisible());

    // Turning hovering off takes the strip away at once; on again brings it back.
    settings->setShelfOpensOnHover(false);
    settle();
    EXPECT_FALSE(strip().orderedIn);
    settings->setShelfOpensOnHover(true);
    settle();
    EXPECT_TRUE(strip().orderedIn);
}

TEST_F(ShelfPanelControllerTest, HoverPeeksAtOnceAndOpensAfterTheDwell)
{
    pointerTo({ 720, 1 });
    strip().enter();
    settle();
    EXPECT_TRUE(presentation().isPeeking());
    EXPECT_FALSE(presentation().isShown());
    EXPECT_TRUE(shelf->panel().isVisible());
    // Placed on the pointer's screen under its 30-point panel.
    EXPECT_EQ(shelf->metrics().topInset(), 30);
    EXPECT_EQ(shelf->panel().frame(), QRect(295, 0, 850, 30 + 318 + 50));
    EXPECT_EQ(shelf->shelfRect(), QRectF(605, 0, 230, 64));

    // The pointer moves into the peeking shelf and rests there.
    pointerTo({ 700, 40 });
    settle(399ms);
    EXPECT_FALSE(presentation().isShown());
    settle(1ms);
    EXPECT_TRUE(presentation().isShown());
    EXPECT_FALSE(lastShowWasKey());
    EXPECT_TRUE(shelf->isCheckingLeave());
    EXPECT_EQ(shelf->shelfRect(), QRectF(330, 0, 780, 348));

    // Within the open shelf it stays; away from it, it closes after more than 0.7 s.
    pointerTo({ 400, 300 });
    settle(2s);
    EXPECT_TRUE(presentation().isShown());
    pointerTo({ 720, 700 });
    settle(1s);
    EXPECT_FALSE(presentation().isShown());
    EXPECT_FALSE(shelf->isCheckingLeave());
}

TEST_F(ShelfPanelControllerTest, APeekLeftAtOnceClosesBetweenThreeQuartersAndNineTenthsOfASecond)
{
    pointerTo({ 720, 1 });
    strip().enter();
    pointerTo({ 720, 600 });
    // The dwell finds the pointer gone and does not open the shelf.
    settle(400ms);
    EXPECT_FALSE(presentation().isShown());
    EXPECT_TRUE(presentation().isPeeking());
    // First found outside at 0.15 s; closed at the first check more than 0.7 s after that.
    settle(499ms);
    EXPECT_TRUE(presentation().isPeeking());
    settle(1ms);
    EXPECT_FALSE(presentation().isPeeking());
    settle(360ms);
    EXPECT_FALSE(shelf->panel().isVisible());
}

TEST_F(ShelfPanelControllerTest, ClosingDuringTheDwellKeepsTheShelfClosed)
{
    pointerTo({ 720, 1 });
    strip().enter();
    settle(200ms);
    // Escape or the close button, with the pointer still resting at the strip.
    QMetaObject::invokeMethod(shelf->view(), "closeRequested");
    EXPECT_FALSE(presentation().isPeeking());
    settle(1s);
    EXPECT_FALSE(presentation().isShown());
    EXPECT_FALSE(presentation().isPeeking());
    EXPECT_FALSE(shelf->isDwelling());
    EXPECT_FALSE(shelf->isCheckingLeave());
}

TEST_F(ShelfPanelControllerTest, OpenedByCommandItStaysWhateverThePointerDoes)
{
    pointerTo({ 2000, 500 });
    shelf->toggleByCommand();
    settle();
    EXPECT_TRUE(presentation().isShown());
    EXPECT_TRUE(lastShowWasKey());
    // On the pointer's screen, whose top has no panel: the inset is the minimum.
    EXPECT_EQ(shelf->metrics().topInset(), 24);
    EXPECT_EQ(shelf->panel().frame(), QRect(1440 + 960 - 425, 0, 850, 24 + 368));
    EXPECT_FALSE(shelf->isCheckingLeave());
    settle(5s);
    EXPECT_TRUE(presentation().isShown());

    // The same command closes it.
    shelf->toggleByCommand();
    EXPECT_FALSE(presentation().isShown());
}

TEST_F(ShelfPanelControllerTest, ACommandDuringAPeekEndsTheHoversLeaveCheck)
{
    pointerTo({ 720, 1 });
    strip().enter();
    settle(100ms);
    shelf->toggleByCommand();
    settle();
    EXPECT_TRUE(presentation().isShown());
    EXPECT_FALSE(shelf->isCheckingLeave());
    EXPECT_FALSE(shelf->isDwelling());
    pointerTo({ 720, 800 });
    settle(3s);
    EXPECT_TRUE(presentation().isShown());
}

TEST_F(ShelfPanelControllerTest, HoveringAnOpenShelfChangesNothing)
{
    shelf->toggleByCommand();
    settle();
    pointerTo({ 720, 1 });
    strip().enter();
    EXPECT_FALSE(shelf->isCheckingLeave());
    EXPECT_FALSE(shelf->isDwelling());
    pointerTo({ 720, 800 });
    settle(2s);
    EXPECT_TRUE(presentation().isShown());
}

TEST_F(ShelfPanelControllerTest, VerticalWheelScrollingBecomesHorizontalWhileOpen)
{
    WheelRecorder recorder;
    QQuickWindow& window = shelf->panel().window();
    const auto wheel = [&](QPoint angle) {
        QWheelEvent event(QPointF(400, 200), QPointF(400, 200), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window, &event);
    };
    // Installed after the controller's filter, so it sees what the controller lets through.
    window.installEventFilter(&recorder);

    wheel({ 0, -120 });
    EXPECT_EQ(recorder.deltas, QList<QPoint>({ { 0, -120 } })) << "a closed shelf is not touched";

    shelf->toggleByCommand();
    settle();
    recorder.deltas.clear();
    wheel({ 0, -120 });
    // The recorder runs first, then the controller swaps the axes and sends the new event.
    EXPECT_EQ(recorder.deltas, QList<QPoint>({ { 0, -120 }, { -120, 0 } }));
    recorder.deltas.clear();
    wheel({ 60, -10 });
    EXPECT_EQ(recorder.deltas, QList<QPoint>({ { 60, -10 } }));
    window.removeEventFilter(&recorder);
}

TEST_F(ShelfPanelControllerTest, KeysPickDeleteAndMoveTheFocus)
{
    copyTexts({ "third", "second", "first" });
    openByCommand();
    ASSERT_EQ(clipboard->filteredItems().size(), 3);
    const QList<pellandrine::ClipItem> listed = clipboard->filteredItems();

    // Return without a focus copies the first clip listed, focuses it and confirms under the shelf.
    EXPECT_TRUE(keyUsed(Qt::Key_Return));
    EXPECT_EQ(fakes.pasteboard().text(), "first");
    EXPECT_EQ(clipboard->focusedItemID(), listed[0].id);
    EXPECT_EQ(toast->state().title(), "Copied");
    EXPECT_EQ(toast->state().detail(), "first");
    EXPECT_EQ(toast->panel().frame().topLeft(), QPoint(720 - 210, 30 + 318 + 8));

    // The arrows move the focus; Return copies the focused clip.
    EXPECT_TRUE(keyUsed(Qt::Key_Right));
    EXPECT_EQ(clipboard->focusedItemID(), listed[1].id);
    EXPECT_TRUE(keyUsed(Qt::Key_Enter));
    EXPECT_EQ(fakes.pasteboard().text(), "second");

    // Ctrl and a digit by its position: the X keycode of 3 is 12, whatever the layout prints.
    EXPECT_TRUE(keyUsed(Qt::Key_section, Qt::ControlModifier, 12));
    EXPECT_EQ(fakes.pasteboard().text(), "third");
    EXPECT_FALSE(keyUsed(Qt::Key_4, Qt::ControlModifier, 13)) << "only three clips listed";
    EXPECT_FALSE(keyUsed(Qt::Key_2, {}, 11)) << "a digit without Ctrl is typing";

    // Backspace deletes the focused clip, undoably.
    EXPECT_TRUE(keyUsed(Qt::Key_Backspace));
    EXPECT_EQ(clipboard->library().items.size(), 2);
    EXPECT_EQ(clipboard->undoableCount(), 1);
}

// "Clear All" from the shelf's menu, then Undo: the clip still on the clipboard shows its mark again.
TEST_F(ShelfPanelControllerTest, ClearAllAndUndoBringTheClipsBackWithTheMarkOfTheCurrentOne)
{
    copyTexts({ "third", "second", "first" });
    openByCommand();
    // The texts of the cards drawn as the clip on the clipboard, once their marks have come in.
    const auto marked = [this] {
        QStringList texts;
        for (QQuickItem* card : itemsWhere(shelf->view(), [](QQuickItem* item) {
                 return item->property("isCurrent").toBool() && item->property("item").isValid();
             })) {
            QQuickItem* badge = itemNamed(card, QStringLiteral("currentBadge"));
            if (badge && badge->isVisible() && badge->opacity() == 1)
                texts.append(card->property("item").toMap().value("text").toString());
        }
        return texts;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return marked() == QStringList { "first" }; }, 5000)) << marked().join(",").toStdString();

    // "Clear All", the first entry of the trash button's menu.
    QObject* menu = shelf->view()->findChild<QObject*>(QStringLiteral("clearMenu"));
    ASSERT_NE(menu, nullptr);
    QQuickItem* clearAll = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, clearAll), Q_ARG(int, 0));
    ASSERT_NE(clearAll, nullptr);
    ASSERT_EQ(clearAll->property("text").toString(), "Clear All");
    QMetaObject::invokeMethod(clearAll, "triggered");
    settle();
    ASSERT_TRUE(clipboard->library().items.isEmpty());
    EXPECT_EQ(clipboard->undoableCount(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return marked().isEmpty(); }, 5000));

    // Undo, as the notice's button and Ctrl+Z do.
    type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(clipboard->library().items.size(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return marked() == QStringList { "first" }; }, 5000)) << marked().join(",").toStdString();
}

TEST_F(ShelfPanelControllerTest, WhileSearchingTheEditingKeysBelongToTheSearchField)
{
    copyTexts({ "apple pie", "apple tart", "pear" });
    openByCommand();
    clipboard->setQuery("apple");
    clipboard->setFocusedItemID(clipboard->filteredItems().first().id);
    EXPECT_FALSE(keyUsed(Qt::Key_Left));
    EXPECT_FALSE(keyUsed(Qt::Key_Right));
    EXPECT_FALSE(keyUsed(Qt::Key_Backspace));
    EXPECT_EQ(clipboard->library().items.size(), 3);
    // Handed on to the search field, which now has the keyboard and keeps Ctrl+Backspace too.
    EXPECT_EQ(focusName(), "searchInput");
    EXPECT_FALSE(keyUsed(Qt::Key_Backspace, Qt::ControlModifier));
    EXPECT_EQ(clipboard->library().items.size(), 3);
    // Out of the field, Ctrl+Backspace deletes the focused clip whatever the search.
    EXPECT_TRUE(keyUsed(Qt::Key_Escape));
    EXPECT_TRUE(keyUsed(Qt::Key_Backspace, Qt::ControlModifier));
    EXPECT_EQ(clipboard->library().items.size(), 2);

    // Nothing listed: Return goes on to the view.
    clipboard->setQuery("plum");
    EXPECT_FALSE(keyUsed(Qt::Key_Return));
    // Placing the shelf again empties the search and the focus.
    shelf->toggleByCommand();
    settle(1s);
    openByCommand();
    EXPECT_EQ(clipboard->query(), "");
    EXPECT_TRUE(clipboard->focusedItemID().isNull());
}

TEST_F(ShelfPanelControllerTest, KeysReachTheControllerOnlyWhileTheShelfIsOpen)
{
    copyTexts({ "only" });
    press(QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(toast->generation(), 0);
    openByCommand();
    fakes.pasteboard().copyText("something else");
    press(QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(fakes.pasteboard().text(), "only");
    EXPECT_EQ(toast->generation(), 1);
}

TEST_F(ShelfPanelControllerTest, TheSnippetEditorKeepsItsKeysAndSavesOnCtrlReturn)
{
    copyTexts({ "third", "second", "first" });
    openByCommand();
    ASSERT_TRUE(keyUsed(Qt::Key_Right));
    const QUuid focused = clipboard->focusedItemID();
    QObject* tools = viewPart("shelfTools");
    ASSERT_NE(tools, nullptr);
    tools->setProperty("isWriting", true);
    settle();
    EXPECT_EQ(focusName(), "snippetText");

    // Each of these once acted on the clips behind the editor.
    type("hello");
    for (const Qt::Key key : { Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Left, Qt::Key_Right, Qt::Key_Delete })
        type(key);
    type("x");
    EXPECT_EQ(tools->property("snippet").toString(), "hell\nx");
    EXPECT_EQ(clipboard->library().items.size(), 3);
    EXPECT_EQ(clipboard->undoableCount(), 0);
    EXPECT_EQ(clipboard->focusedItemID(), focused);
    EXPECT_EQ(fakes.pasteboard().text(), "first");
    EXPECT_EQ(toast->generation(), 0);

    type(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(fakes.pasteboard().text(), "hell\nx");
    EXPECT_EQ(clipboard->library().items.size(), 4);
    EXPECT_FALSE(tools->property("isWriting").toBool());
    EXPECT_EQ(toast->state().detail(), "hell");
}

TEST_F(ShelfPanelControllerTest, TypingSearchesAndEscapeLeavesTheFieldBeforeItClosesTheShelf)
{
    copyTexts({ "alpha", "alpine", "beta" });
    openByCommand();
    // Nothing typed yet: the keys are the shelf's.
    EXPECT_NE(focusName(), "searchInput");
    type("alp");
    EXPECT_EQ(clipboard->query(), "alp");
    EXPECT_EQ(focusName(), "searchInput");
    ASSERT_EQ(clipboard->filteredItems().size(), 2);

    // In the field, the arrows and Backspace edit the search, never the clips.
    type(Qt::Key_Left);
    type(Qt::Key_Backspace);
    EXPECT_EQ(clipboard->query(), "ap");
    EXPECT_TRUE(clipboard->focusedItemID().isNull());
    type(Qt::Key_End);
    type(Qt::Key_Backspace);
    type("lph");
    EXPECT_EQ(clipboard->query(), "alph");
    EXPECT_EQ(clipboard->library().items.size(), 3);

    // The first Escape leaves the field, the second closes the shelf.
    type(Qt::Key_Escape);
    EXPECT_TRUE(presentation().isShown());
    EXPECT_NE(focusName(), "searchInput");
    EXPECT_EQ(clipboard->query(), "alph");
    type(Qt::Key_Escape);
    EXPECT_FALSE(presentation().isShown());

    // Opened again, nothing is searched and the first key is the shelf's again.
    settle(1s);
    openByCommand();
    EXPECT_EQ(clipboard->query(), "");
    EXPECT_NE(focusName(), "searchInput");
    type(Qt::Key_Right);
    EXPECT_EQ(clipboard->focusedItemID(), clipboard->filteredItems().first().id);

    // The search field has no use for Return: it copies what the search found.
    type("alph");
    EXPECT_EQ(focusName(), "searchInput");
    type(Qt::Key_Return);
    EXPECT_EQ(fakes.pasteboard().text(), "alpha");
}

TEST_F(ShelfPanelControllerTest, ANewCollectionIsAddedWithTheKeyboardAlone)
{
    copyTexts({ "only" });
    openByCommand();
    QObject* list = viewPart("list");
    ASSERT_NE(list, nullptr);
    list->setProperty("isAddingCollection", true);
    settle();
    EXPECT_EQ(focusName(), "collectionNameField");

    // Escape closes the popover alone; what was typed stays for the next time.
    type("Wo");
    type(Qt::Key_Escape);
    EXPECT_FALSE(list->property("isAddingCollection").toBool());
    EXPECT_TRUE(presentation().isShown());
    EXPECT_TRUE(clipboard->library().collections.isEmpty());

    list->setProperty("isAddingCollection", true);
    settle();
    EXPECT_EQ(focusName(), "collectionNameField");
    type("rk");
    const int toasts = toast->generation();
    type(Qt::Key_Return);
    ASSERT_EQ(clipboard->library().collections.size(), 1);
    EXPECT_EQ(clipboard->library().collections.first().name, "Work");
    EXPECT_FALSE(list->property("isAddingCollection").toBool());
    EXPECT_EQ(toast->generation(), toasts) << "Return copied a clip";
    EXPECT_TRUE(clipboard->focusedItemID().isNull());
}

// The chip row works from the keyboard: Tab reaches it past the search field, the arrows walk it,
// Space or Return works a chip, and a chip with the keyboard never lets those keys act on the clips.
TEST_F(ShelfPanelControllerTest, TheChipRowIsWorkedWithTabTheArrowsAndSpace)
{
    copyTexts({ "beta", "alpha" });
    openByCommand();
    type(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "searchInput");
    // The header's buttons come next in the Tab order, then the chip row.
    const auto tabToTheChips = [&] {
        for (int step = 0; step < 12 && focusName() != "pinnedChip"; ++step)
            type(Qt::Key_Tab);
    };
    type(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "snippetButton");
    tabToTheChips();
    EXPECT_EQ(focusName(), "pinnedChip");
    EXPECT_EQ(shelf->keyHolder(), ShelfPanelController::KeyHolder::control);

    // Along the row to "+"; no arrow moves the card focus meanwhile, and the row's end stays put.
    for (const char* chip : { "allChip", "kindChip_text", "kindChip_link", "kindChip_color", "kindChip_image",
             "kindChip_file", "addCollectionChip", "addCollectionChip" }) {
        type(Qt::Key_Right);
        EXPECT_EQ(focusName(), chip);
    }
    EXPECT_TRUE(clipboard->focusedItemID().isNull());

    // Space opens the popover with its field ready; Return there adds, and "+" has the keyboard again.
    type(Qt::Key_Space);
    EXPECT_EQ(focusName(), "collectionNameField");
    type("Work");
    type(Qt::Key_Return);
    ASSERT_EQ(clipboard->library().collections.size(), 1);
    EXPECT_EQ(clipboard->library().collections.first().name, "Work");
    EXPECT_EQ(focusName(), "addCollectionChip");

    // Return on a chip selects its filter and copies nothing.
    type(Qt::Key_Left);
    EXPECT_EQ(focusName(), "collectionChip_Work");
    type(Qt::Key_Return);
    EXPECT_EQ(shelf->shelfClipboard().filterKey(),
        ShelfClipboard::key(pellandrine::ClipFilter::collection(clipboard->library().collections.first().id)));
    type(Qt::Key_Left);
    type(Qt::Key_Left);
    type(Qt::Key_Left);
    EXPECT_EQ(focusName(), "kindChip_color");
    type(Qt::Key_Enter);
    EXPECT_EQ(shelf->shelfClipboard().filterKey(), "kind:color");
    EXPECT_EQ(toast->generation(), 0) << "a key on a chip copied a clip";
    EXPECT_EQ(fakes.pasteboard().text(), "alpha");

    // Typing still searches, from wherever the keyboard is in the row.
    type(Qt::Key_Left);
    type("al");
    EXPECT_EQ(focusName(), "searchInput");
    EXPECT_EQ(clipboard->query(), "al");

    // Escape takes the keyboard back from a chip before a second one closes the shelf.
    tabToTheChips();
    EXPECT_EQ(focusName(), "pinnedChip");
    type(Qt::Key_Escape);
    EXPECT_EQ(shelf->keyHolder(), ShelfPanelController::KeyHolder::shelf);
    EXPECT_TRUE(presentation().isShown());
    type(Qt::Key_Escape);
    EXPECT_FALSE(presentation().isShown());
}

} // namespace
