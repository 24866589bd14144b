#include "screennotes/ScreenNotesController.h"
#include "screennotes/ScreenNotesModel.h"

#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using quorvelle::ScreenNotesController;
using quorvelle::ScreenNotesModel;
using testing_support::itemNamed;
using testing_support::itemsNamed;
using testing_support::ViewHarness;

namespace {

// A made-up desktop of 1600 x 900 with a light window on the left; `shade` tells captures apart.
QImage screenNotesEditorDesktop(int shade)
{
    QImage image(QSize(1600, 900), QImage::Format_RGB32);
    image.fill(QColor(40, 70 + shade * 40, 120));
    QPainter painter(&image);
    painter.fillRect(QRect(120, 90, 800, 540), QColor("#eeeeee"));
    painter.fillRect(QRect(120, 90, 800, 40), QColor("#cccccc"));
    painter.fillRect(QRect(880, 320, 600, 450), QColor("#1e1e1e"));
    return image;
}

// The offscreen display cannot size a widget window after its hints and says so when a file
// dialog shows; that note is the display's, not the view's. Everything else reaches the harness.
QtMessageHandler screenNotesEditorHarnessHandler = nullptr;
void screenNotesEditorDialogMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (screenNotesEditorHarnessHandler)
        screenNotesEditorHarnessHandler(type, context, text);
}

class ScreenNotesEditorTest : public testing::Test {
protected:
    ScreenNotesEditorTest()
    {
        fakes.screens().areas = {{QRectF(0, 0, 1600, 900), QRectF(0, 0, 1600, 900)}};
        controller = std::make_unique<ScreenNotesController>(services(), nullptr);
    }

    ScreenNotesController::Services services()
    {
        return {harness.engine(), fakes.screens(), fakes.screenCapture(), fakes.floatingWindows(), fakes.scheduler(),
                fakes.log(),      fakes.clock(),   fakes.pasteboard(),    fakes.paths(),           fakes.fileReveal()};
    }

    ScreenNotesModel& model() { return *controller->model(); }

    // The editor over `pages` captures, drawn once as `shot`; the last capture is current.
    QQuickItem* open(int pages, const QString& shot)
    {
        for (int i = 0; i < pages; ++i)
            model().addCapture(screenNotesEditorDesktop(i));
        view = harness.load(QStringLiteral("ScreenNotesView"),
                            {{QStringLiteral("controller"), QVariant::fromValue(controller.get())},
                             {QStringLiteral("model"), QVariant::fromValue(&model())}});
        if (view) {
            EXPECT_FALSE(harness.render(view, shot, QSize(1200, 720)).isEmpty());
        }
        return view;
    }
    QQuickItem* named(const char* name) const { return itemNamed(view, QString::fromLatin1(name)); }
    // The middle of an item, or a point given as fractions of it, in window coordinates.
    QPoint at(QQuickItem* item, double fx = 0.5, double fy = 0.5) const
    {
        return item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
    }
    // Clicks, then lets the lists drop the rows they replaced.
    void click(QQuickItem* item, double fx = 0.5, double fy = 0.5)
    {
        QTest::mouseClick(view->window(), Qt::LeftButton, {}, at(item, fx, fy));
        settle();
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(view->window(), *c);
    }
    QString counter() const { return named("counter")->property("text").toString(); }
    QList<bool> stepsEnabled() const
    {
        return {named("previous")->isEnabled(), named("next")->isEnabled(), named("remove")->isEnabled()};
    }

    testing_support::TempHome home;
    testing_support::FakePlatform fakes{home};
    // Outlive the views, which read them to the end.
    std::vector<std::unique_ptr<ScreenNotesController>> spent;
    std::unique_ptr<ScreenNotesController> controller;
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

TEST_F(ScreenNotesEditorTest, TheToolbarFollowsTheCapturesAndShowsNoCaptureWithoutAPicture)
{
    struct Case {
        const char* shot;
        int pages;
        const char* counter;
        QList<bool> steps;
        bool picture;
    };
    const QList<Case> cases{
        {"screen-notes-editor-empty", 0, "Capture 1 of 0", {false, false, false}, false},
        {"screen-notes-editor-one", 1, "Capture 1 of 1", {false, false, false}, true},
        {"screen-notes-editor-three", 3, "Capture 3 of 3", {true, false, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        spent.push_back(std::move(controller));
        controller = std::make_unique<ScreenNotesController>(services(), nullptr);
        ASSERT_NE(open(c.pages, QString::fromLatin1(c.shot)), nullptr);
        EXPECT_EQ(counter(), QString::fromLatin1(c.counter));
        EXPECT_EQ(stepsEnabled(), c.steps);
        EXPECT_EQ(named("canvas")->isVisible(), c.picture);
        EXPECT_EQ(named("noCapture")->isVisible(), !c.picture);
        EXPECT_EQ(named("notes")->width(), 290);
        EXPECT_EQ(itemsNamed(view, "captureHeader").size(), c.pages);
        EXPECT_EQ(itemsNamed(view, "emptyHint").size(), c.pages);
        // A PDF, shared or saved, waits for a page with a picture.
        for (const char* item : {"exportPdf", "share"}) {
            QObject* menuItem = view->findChild<QObject*>(QString::fromLatin1(item));
            ASSERT_NE(menuItem, nullptr) << item;
            EXPECT_EQ(menuItem->property("enabled").toBool(), c.picture) << item;
        }
    }

    // Stepping back from the third: both ways open on the second; removing it makes the former
    // third current.
    click(named("previous"));
    EXPECT_EQ(counter(), "Capture 2 of 3");
    EXPECT_EQ(stepsEnabled(), (QList<bool>{true, true, true}));
    click(named("remove"));
    EXPECT_EQ(counter(), "Capture 2 of 2");
    click(named("previous"));
    click(named("previous"));
    EXPECT_EQ(counter(), "Capture 1 of 2");

    // A page whose picture is missing shows "No capture" under a working toolbar.
    model().addCapture(QImage());
    settle();
    EXPECT_FALSE(named("canvas")->isVisible());
    EXPECT_TRUE(named("noCapture")->isVisible());
    EXPECT_EQ(counter(), "Capture 3 of 3");
    EXPECT_FALSE(harness.grab(QStringLiteral("screen-notes-editor-no-capture")).isEmpty());
}

TEST_F(ScreenNotesEditorTest, APinToolClickAddsAPinWhoseNoteTakesTheTyping)
{
    ASSERT_NE(open(2, QStringLiteral("screen-notes-editor-pin-tool")), nullptr);
    QQuickItem* hit = named("hitArea");
    ASSERT_NE(hit, nullptr);
    click(hit, 0.5, 0.25);
    ASSERT_EQ(model().pinCount(), 1);
    const pellandrine::ReviewPin pin = model().review().pages[1].pins[0];
    EXPECT_NEAR(pin.point.x, 0.5, 0.01);
    EXPECT_NEAR(pin.point.y, 0.25, 0.01);

    QQuickItem* field = named("noteField");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(named("pinBadge")->property("isSelected").toBool());
    EXPECT_EQ(named("pinBadge")->property("number").toInt(), 1);
    EXPECT_EQ(named("noteCount")->property("text").toString(), "1");
    type("Misaligned");
    QTest::keyClick(view->window(), Qt::Key_Return);
    type("label");
    EXPECT_EQ(model().review().pages[1].pins[0].text, "Misaligned\nlabel");
    EXPECT_FALSE(harness.grab(QStringLiteral("screen-notes-editor-focused-note")).isEmpty());

    // The first capture's header shows it without touching the focus; focusing the note again
    // brings its capture back.
    click(itemsNamed(view, "captureHeader").first());
    EXPECT_EQ(model().pageIndex(), 0);
    EXPECT_TRUE(named("noteField")->hasActiveFocus());
    EXPECT_TRUE(itemsNamed(view, "pin").isEmpty());
    click(named("hitArea"), 0.1, 0.1);
    ASSERT_EQ(model().pinCount(), 2);
    EXPECT_EQ(model().review().pages[0].pins.size(), 1);
    // The new note on the first capture is number 1; the earlier one is now 2 and sits in the
    // second section.
    const QList<QQuickItem*> fields = itemsNamed(view, "noteField");
    ASSERT_EQ(fields.size(), 2);
    EXPECT_TRUE(fields[0]->hasActiveFocus());
    click(fields[1]);
    EXPECT_TRUE(itemsNamed(view, "noteField")[1]->hasActiveFocus());
    EXPECT_EQ(model().pageIndex(), 1);

    // A click on a badge selects its note and adds nothing.
    click(named("pin"));
    EXPECT_EQ(model().pinCount(), 2);

    // Deleting from the row removes the note and renumbers.
    click(itemsNamed(view, "deleteNote").first());
    EXPECT_EQ(model().pinCount(), 1);
    EXPECT_EQ(itemsNamed(view, "noteBadge").first()->property("number").toInt(), 1);
}

TEST_F(ScreenNotesEditorTest, AHighlightNeedsADragOfThreePointsAndPinsMoveAfterTen)
{
    ASSERT_NE(open(1, QStringLiteral("screen-notes-editor-one-page")), nullptr);
    click(named("highlightChip"));
    EXPECT_EQ(model().toolName(), "highlight");
    QQuickWindow* window = view->window();
    QQuickItem* hit = named("hitArea");
    const QPoint start = at(hit, 0.2, 0.2);

    // Under three points: nothing, not even a pin.
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + QPoint(2, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(2, 0));
    EXPECT_TRUE(model().review().pages[0].highlights.isEmpty());
    EXPECT_EQ(model().pinCount(), 0);

    // Drawn from the bottom right up to the top left, with the draft showing on the way.
    const QPoint end = at(hit, 0.6, 0.7);
    QTest::mousePress(window, Qt::LeftButton, {}, end);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(window, end + (start - end) * step / 4);
    EXPECT_TRUE(named("draft")->isVisible());
    EXPECT_FALSE(harness.grab(QStringLiteral("screen-notes-editor-highlight-tool")).isEmpty());
    QTest::mouseRelease(window, Qt::LeftButton, {}, start);
    EXPECT_FALSE(named("draft")->isVisible());
    ASSERT_EQ(model().review().pages[0].highlights.size(), 1);
    const pellandrine::NormalizedRect drawn = model().review().pages[0].highlights[0];
    EXPECT_NEAR(drawn.x, 0.2, 0.01);
    EXPECT_NEAR(drawn.width, 0.4, 0.01);
    EXPECT_NEAR(drawn.height, 0.5, 0.01);
    // With the highlight tool a click adds no pin.
    click(hit, 0.9, 0.9);
    EXPECT_EQ(model().pinCount(), 0);

    // With the pin tool a click inside the highlight adds a pin there.
    click(named("pinChip"));
    click(hit, 0.3, 0.3);
    ASSERT_EQ(model().pinCount(), 1);
    ASSERT_EQ(model().review().pages[0].highlights.size(), 1);

    // A pin dragged by its edge: nothing under ten points, then its centre follows the pointer,
    // and beyond the picture it stays on the edge.
    QQuickItem* badge = named("pin");
    const QPoint grip = at(badge, 0.5, 0.5) + QPoint(10, 0);
    QTest::mousePress(window, Qt::LeftButton, {}, grip);
    QTest::mouseMove(window, grip + QPoint(6, 0));
    EXPECT_NEAR(model().review().pages[0].pins[0].point.x, 0.3, 0.01);
    const QPoint target = at(hit, 0.7, 0.5);
    QTest::mouseMove(window, target);
    EXPECT_NEAR(model().review().pages[0].pins[0].point.x, 0.7, 0.01);
    EXPECT_NEAR(model().review().pages[0].pins[0].point.y, 0.5, 0.01);
    QTest::mouseMove(window, at(hit, 1.15, 0.5));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(hit, 1.15, 0.5));
    EXPECT_DOUBLE_EQ(model().review().pages[0].pins[0].point.x, 1.0);
    EXPECT_EQ(model().pinCount(), 1);
}

TEST_F(ScreenNotesEditorTest, NumberedImagesReplaceFilesOnlyAfterOneQuestion)
{
    ASSERT_NE(open(2, QStringLiteral("screen-notes-editor-two")), nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile taken(folder.filePath(QStringLiteral("Report 2.png")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("old");
    taken.close();
    const QVariant chosen = QVariant::fromValue(QUrl::fromLocalFile(folder.filePath(QStringLiteral("Report.png"))));
    QQuickItem* question = named("replaceConfirmation");
    ASSERT_NE(question, nullptr);
    QSignalSpy finished(controller.get(), &ScreenNotesController::exportFinished);

    // Asked once, naming the file; nothing is written before the answer, nor after Cancel.
    ASSERT_TRUE(QMetaObject::invokeMethod(view, "saveImages", Q_ARG(QVariant, chosen)));
    settle();
    EXPECT_TRUE(question->isVisible());
    EXPECT_TRUE(question->property("message").toString().contains("Report 2.png"));
    EXPECT_FALSE(controller->isExporting());
    EXPECT_FALSE(harness.grab(QStringLiteral("screen-notes-editor-replace-question")).isEmpty());
    click(itemNamed(question, QStringLiteral("cancel")));
    EXPECT_FALSE(question->isVisible());
    EXPECT_FALSE(controller->isExporting());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Report 1.png"))));

    ASSERT_TRUE(QMetaObject::invokeMethod(view, "saveImages", Q_ARG(QVariant, chosen)));
    settle();
    click(itemNamed(question, QStringLiteral("confirm")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 30000));
    EXPECT_TRUE(finished.last().at(0).toBool());
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("Report 2.png"))).size(), QSize(1600, 900));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Report 1.png"))));

    // Where nothing would be replaced nothing is asked.
    const QVariant fresh = QVariant::fromValue(QUrl::fromLocalFile(folder.filePath(QStringLiteral("Fresh.png"))));
    ASSERT_TRUE(QMetaObject::invokeMethod(view, "saveImages", Q_ARG(QVariant, fresh)));
    settle();
    EXPECT_FALSE(question->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }, 30000));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Fresh 2.png"))));
}

// The save dialogs come up with the proposed name in their name field, in the home folder.
TEST_F(ScreenNotesEditorTest, SaveDialogsShowTheProposedName)
{
    ASSERT_NE(open(1, QStringLiteral("screen-notes-editor-dialogs")), nullptr);
    screenNotesEditorHarnessHandler = qInstallMessageHandler(screenNotesEditorDialogMessages);
    const std::unique_ptr<void, void (*)(void*)> restoreHandler(
        &screenNotesEditorHarnessHandler, [](void*) { qInstallMessageHandler(screenNotesEditorHarnessHandler); });
    const struct {
        const char* item;
        QString name;
    } cases[] = {
        {"exportPdf", QStringLiteral("Screen Review.pdf")},
        {"exportImages", QStringLiteral("Screen Review.png")},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.item);
        QObject* item = view->findChild<QObject*>(QString::fromLatin1(each.item));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(QMetaObject::invokeMethod(item, "triggered"));
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (auto* shown = qobject_cast<QFileDialog*>(widget); shown && shown->isVisible())
                        dialog = shown;
                }
                return dialog != nullptr;
            },
            20000));
        const auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), each.name);
        EXPECT_EQ(QFileInfo(dialog->directory().absolutePath()), QFileInfo(home.home()));
        dialog->reject();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 20000));
    }
}

} // namespace
