#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "dock/AppModel.h"
#include "shell/WidgetContext.h"
#include "system/RecentDownloads.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

// The tile as the bar makes it, over a context whose downloads list is the test's folder.
class DownloadsWidgetTest : public testing::Test {
protected:
    DownloadsWidgetTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        // As the application wires it: the tile's toasts go through the context's action.
        context->adoptDownloads(std::make_unique<RecentDownloads>(temp.path(), *p.workspace,
            [shown = context.get()](const QString& title, const QString& detail, const QString& symbol) {
                shown->showToast(title, detail, symbol);
            }));
        context->setShowToast([this](const QString& title, const QString&, const QString&) { toasts.append(title); });
    }

    [[nodiscard]] RecentDownloads& downloads() const { return *context->downloads(); }
    void write(const QString& name, qint64 age)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
        file.flush();
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
    }
    QString state(QQuickItem* view) const
    {
        QQuickItem* item = itemNamed(view, QStringLiteral("state"));
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }

    QTemporaryDir temp;
    QDir folder{temp.path()};
    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    QStringList toasts;
    ViewHarness harness;
};

TEST_F(DownloadsWidgetTest, WaitingThenEmptyThenTheNewestFiles)
{
    // Not live, as in a hidden bar: the bar's tile made inside widgets that are not active lists
    // nothing yet.
    harness.engine().rootContext()->setContextProperty(QStringLiteral("testContext"), context.get());
    QQuickItem* waiting = harness.load(
        "Item { width: 150; height: 56; WidgetEnvironment.widgetsActive: false; "
        "WidgetView { widget: \"downloads\"; context: testContext; itemID: \"7d1c1a52-52b5-4a3e-9a56-0d5e51a0e7a1\" } }");
    ASSERT_NE(waiting, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(harness.render(waiting, "tile-downloads-waiting", QSize(150, 56)).isEmpty());
    EXPECT_EQ(state(waiting), "\u2026");
    EXPECT_FALSE(downloads().hasLoaded());

    QQuickItem* view = harness.loadTile("downloads", context.get());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads().hasLoaded(); }, 5000));
    EXPECT_FALSE(harness.render(view, "tile-downloads-empty", QSize(150, 56)).isEmpty());
    EXPECT_EQ(state(view), "Empty");

    // A tile that comes on screen lists the folder at once.
    write("report.pdf", 300);
    write("holiday.png", 200);
    write("setup.iso", 100);
    write("older.txt", 400);
    view = harness.loadTile("downloads", context.get());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads().files().size() == 3; }, 5000));
    EXPECT_FALSE(harness.render(view, "tile-downloads-files", QSize(150, 56)).isEmpty());
    EXPECT_EQ(state(view), QString());
    const QList<QQuickItem*> buttons = itemsNamed(view, "file");
    ASSERT_EQ(buttons.size(), 3);

    // A click opens that file with the desktop's application, and says nothing.
    testing_support::FakeWorkspace& workspace = fakes.workspace();
    QQuickItem* first = buttons.first()->x() < buttons.last()->x() ? buttons.first() : buttons.last();
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, first->mapToScene(QPointF(15, 15)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !workspace.opened.isEmpty(); }, 5000));
    EXPECT_EQ(workspace.opened, QStringList{folder.filePath("setup.iso")});
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('\n').toStdString();
    // With no application for it, a click says so.
    workspace.openOutcome = Workspace::OpenOutcome::NoApplication;
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, first->mapToScene(QPointF(15, 15)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 5000));
    EXPECT_EQ(toasts, QStringList{"Nothing opens setup.iso"});
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A name made to read as another: U+202E would show "report", U+202E, "fdp.exe" as "reportexe.pdf".
// What a screen reader reads (and the tooltip shows) marks the character; a click opens the real file.
TEST_F(DownloadsWidgetTest, ANameThatHidesItsExtensionIsShownAsItIs)
{
    const QString name = QStringLiteral("report") + QChar(0x202E) + QStringLiteral("fdp.exe");
    write(name, 100);
    QQuickItem* view = harness.loadTile("downloads", context.get());
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads().files().size() == 1; }, 5000));
    EXPECT_FALSE(harness.render(view, "tile-downloads-hidden-extension", QSize(150, 56)).isEmpty());
    const QList<QQuickItem*> buttons = itemsNamed(view, "file");
    ASSERT_EQ(buttons.size(), 1);
    const QString shown = QStringLiteral("report") + QChar(0xFFFD) + QStringLiteral("fdp.exe");
    EXPECT_EQ(buttons.first()->property("accessibleName").toString(), shown);

    QTest::mouseClick(view->window(), Qt::LeftButton, {}, buttons.first()->mapToScene(QPointF(15, 15)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fakes.workspace().opened.isEmpty(); }, 5000));
    EXPECT_EQ(fakes.workspace().opened, QStringList{folder.filePath(name)});
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DownloadsWidgetTest, TheGallerySampleNeverLists)
{
    QQuickItem* view = harness.loadTile("downloads", context.get(), {{"isPreview", true}});
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(harness.render(view, "tile-downloads-preview", QSize(150, 56)).isEmpty());
    // Time for a load that a preview must not start.
    QTest::qWait(100);
    EXPECT_FALSE(downloads().hasLoaded());
    EXPECT_FALSE(downloads().isLoading());
    EXPECT_EQ(state(view), QString());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace

