#include "support/ItemTree.h"
#include "support/ViewHarness.h"

#include "system/RecentDownloads.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QDesktopServices>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class DownloadsWidgetTest : public testing::Test {
protected:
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
        auto* item = view->findChild<QQuickItem*>(QStringLiteral("state"));
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }

    QTemporaryDir temp;
    QDir folder{temp.path()};
    RecentDownloads downloads{temp.path()};
    ViewHarness harness;
};

TEST_F(DownloadsWidgetTest, WaitingThenEmptyThenTheNewestFiles)
{
    // Not live: nothing is listed yet.
    harness.engine().rootContext()->setContextProperty(QStringLiteral("testDownloads"), &downloads);
    // Built apart: the folder the tile lists is a test's, which the bar's context does not hold.
    QQuickItem* waiting = harness.load("Item { width: 150; height: 56; WidgetEnvironment.widgetsActive: false; "
                                       "DownloadsWidget { downloads: testDownloads } }");
    ASSERT_NE(waiting, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(harness.render(waiting, "tile-downloads-waiting", QSize(150, 56)).isEmpty());
    EXPECT_EQ(state(waiting->childItems().first()), "\u2026");
    EXPECT_FALSE(downloads.hasLoaded());

    QQuickItem* view = harness.load("DownloadsWidget", {{"downloads", QVariant::fromValue(&downloads)}});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads.hasLoaded(); }, 5000));
    EXPECT_FALSE(harness.render(view, "tile-downloads-empty", QSize(150, 56)).isEmpty());
    EXPECT_EQ(state(view), "Empty");

    // A tile that comes on screen lists the folder at once.
    write("report.pdf", 300);
    write("holiday.png", 200);
    write("setup.iso", 100);
    write("older.txt", 400);
    view = harness.load("DownloadsWidget", {{"downloads", QVariant::fromValue(&downloads)}});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads.files().size() == 3; }, 5000));
    EXPECT_FALSE(harness.render(view, "tile-downloads-files", QSize(150, 56)).isEmpty());
    EXPECT_EQ(state(view), QString());
    const QList<QQuickItem*> buttons = itemsNamed(view, "file");
    ASSERT_EQ(buttons.size(), 3);

    // A click opens that file with the desktop's application.
    OpenedFiles opened;
    QQuickItem* first = buttons.first()->x() < buttons.last()->x() ? buttons.first() : buttons.last();
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, first->mapToScene(QPointF(15, 15)).toPoint());
    QTest::qWait(100);
    EXPECT_EQ(opened.opened, QList<QUrl>{QUrl::fromLocalFile(folder.filePath("setup.iso"))});
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DownloadsWidgetTest, TheGallerySampleNeverLists)
{
    QQuickItem* view
        = harness.load("DownloadsWidget", {{"downloads", QVariant::fromValue(&downloads)}, {"isPreview", true}});
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(harness.render(view, "tile-downloads-preview", QSize(150, 56)).isEmpty());
    QTest::qWait(100);
    EXPECT_FALSE(downloads.hasLoaded());
    EXPECT_FALSE(downloads.isLoading());
    EXPECT_EQ(state(view), QString());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace

#include "DownloadsWidgetTest.moc"
