/*
 * Feeds one markup-laden string through the volume, clipboard and agent models and checks how the
 * resulting tiles, toast, shelf and panel draw it. The fixture first opens a local listener, then
 * builds the string around its port, so any image load would show up as a counted connection. Each
 * test puts the string into a fake source or model, renders the views that show it, and compares
 * each matching text's width with the width of the raw characters. It ends by waiting for late
 * connections and checking that the harness collected no messages.
 */
#include "support/FakeAgentReader.h"
#include "support/FakePlatform.h"
#include "support/FakeProcessApplications.h"
#include "support/FakeScheduler.h"
#include "support/FakeShownWindow.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "agents/AgentsModel.h"
#include "agents/AgentsPreferences.h"
#include "clipboard/ClipboardModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "clipboard/ShelfClipboard.h"
#include "dock/Presentation.h"
#include "dock/ToastState.h"
#include "shell/WidgetContext.h"
#include "dock/kit/AppIcons.h"
#include "dock/AppModel.h"
#include "dock/kit/IconImageProvider.h"
#include "system/LiveModels.h"

#include <PellandrineCore/system/VolumeInfo.h>

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

// Named after the file: the view tests are compiled in batches.
namespace hostile_text_test {

using pellandrine::AgentKind;
using pellandrine::AgentSession;
using pellandrine::AgentStatus;
using pellandrine::VolumeInfo;

// Names that other programs, devices and people choose, fed through the real models to the views
// that show them: each must read exactly as it was written, and an address inside it must never be
// fetched. The address is a listener of the test's own, which counts every connection.
class HostileTextTest : public testing::Test {
protected:
    HostileTextTest()
    {
        // With no port given the system picks a free one, so serverPort() has a usable value only
        // after this call. ASSERT_* cannot be used in a constructor, which is why each test begins
        // by checking isListening(): without a listener, a fetch could never be counted and the
        // final check would pass for nothing.
        listener.listen(QHostAddress::LocalHost);
        QObject::connect(&listener, &QTcpServer::newConnection, [this] {
            // One newConnection signal may stand for several waiting sockets, so the queue is
            // drained until it returns null. The connection alone is the evidence; the request is
            // never read or answered.
            while (QTcpSocket* socket = listener.nextPendingConnection()) {
                ++requests;
                socket->deleteLater();
            }
        });
        hostile = QStringLiteral("<b>x</b><img src=\"http://127.0.0.1:%1/x.png\">&amp;").arg(listener.serverPort());

        // The engine takes ownership of the provider, hence the bare new. The provider refers to
        // icons, which outlives the engine because harness is the last member.
        harness.engine().addImageProvider(IconImageProvider::appProviderId, new IconImageProvider(icons));
        context.setClipboard(clipboard);
        context.setAgents(&agents);
        // Keeps what a tile announces in the fixture's ToastState, so a test can wait for the
        // title and then show the same state in a ToastView.
        context.setShowToast([this](const QString& title, const QString& detail, const QString& symbol) {
            toast.setTitle(title);
            toast.setDetail(detail);
            toast.setSystemImage(symbol);
        });
        // Devices carries plain pointers into fakes and processes. Both are declared before
        // context, which takes over the LiveModels, so they are still there when it is destroyed.
        LiveModels::Devices devices;
        devices.workspace = p.workspace.get();
        devices.processes = &processes;
        devices.icons = p.appIconSource.get();
        context.adoptLive(std::make_unique<LiveModels>(p.systemReaders, *p.clock, *p.scheduler, devices));
    }

    // The bar's tile of `widget`, shown in a window of its own.
    QQuickItem* tile(const QString& widget, const QString& screenshot)
    {
        QQuickItem* item = harness.load(QStringLiteral("WidgetView"),
                                        {{"widget", widget}, {"context", QVariant::fromValue(&context)}});
        if (!item)
            return nullptr;
        // The window is made exactly as large as the tile asks to be; a fractional implicit size
        // is cut down to whole pixels.
        const QSize size(int(item->implicitWidth()), int(item->implicitHeight()));
        // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT. A failed
        // render is recorded and the item is still handed back.
        EXPECT_FALSE(harness.render(item, screenshot, size, QStringLiteral("#1c1c1e"), 100).isEmpty());
        return item;
    }

    // Every text item of the view that holds the hostile name is drawn as wide as the name typed in
    // its font (a rich text would draw "x&" and an image instead), and at least one such item is
    // visible. Returns how many there were.
    int expectShownAsTyped(QQuickItem* view, const char* where)
    {
        // inherits() also accepts types derived from QQuickText, such as Label. Matching with
        // contains() lets through longer texts built around the name, such as "Ejected " followed
        // by it.
        const QList<QQuickItem*> texts = itemsWhere(view, [this](QQuickItem* item) {
            return item->inherits("QQuickText") && item->property("text").toString().contains(hostile);
        });
        bool anyVisible = false;
        for (QQuickItem* text : texts) {
            const QString shown = text->property("text").toString();
            // The comparison is a ratio, so it holds for any font size: a text typed 400 wide may
            // be drawn 380 to 420 wide, while one reduced to "x&" comes out near 0. The width is
            // never zero here, as the text contains the name.
            const qreal typed = QFontMetricsF(text->property("font").value<QFont>()).horizontalAdvance(shown);
            EXPECT_NEAR(text->implicitWidth() / typed, 1.0, 0.05)
                << where << ": \"" << shown.toStdString() << "\" is drawn " << text->implicitWidth()
                << " wide, typed it is " << typed;
            anyVisible = anyVisible || text->isVisible();
        }
        // This also fails when no item matched at all, so a view that dropped the name cannot pass
        // by having nothing to measure.
        EXPECT_TRUE(anyVisible) << where << ": the name is not shown";
        return int(texts.size());
    }

    // Whether anything connected to the listener, after giving a fetch the time to come.
    bool reached()
    {
        // A fixed wait: nothing is there to wait for when no fetch comes.
        QTest::qWait(300);
        // The wait runs the event loop that delivers newConnection. The count is never reset, so
        // one call at the end of a test covers every view shown before it.
        return requests > 0;
    }

    QTcpServer listener;
    int requests = 0;
    QString hostile;

    // Members are built in this order and each may use those above it: fakes needs home, p refers
    // into fakes, and the models take their services from both.
    TempHome home;
    FakePlatform fakes{home};
    const Platform& p = fakes.platform;
    AppIcons icons{fakes.appIconSource()};
    ClipboardPreferences clipboardSettings{fakes.defaults()};
    AgentsPreferences agentsSettings{fakes.defaults()};
    AppModel model{AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem}};
    ClipboardModel clipboard{ClipboardModel::Services{*p.paths, fakes.log(), fakes.clock(), fakes.scheduler(),
                                                      fakes.pasteboard(), "quorvelle"},
                             clipboardSettings};
    ShelfClipboard shelfClipboard{clipboard, fakes.screenTools(), fakes.clock(), fakes.scheduler()};
    // Shared with the list given to AgentsModel, so a test can still set the answer after the
    // model has been built.
    std::shared_ptr<FakeAgentReader> reader = std::make_shared<FakeAgentReader>();
    AgentsModel agents{agentsSettings,
                       AgentsModel::Services{*p.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(), fakes.workspace()},
                       pellandrine::AgentReaderList{reader}};
    FakeProcessApplications processes;
    WidgetContext context{model};
    ToastState toast;
    FakeScheduler scheduler;
    FakeShownWindow shownWindow;
    Presentation presentation{scheduler};
    // Made last and so destroyed first: the views go before the objects they read.
    ViewHarness harness;
};

TEST_F(HostileTextTest, AVolumeLabelInItsTileAndTheEjectToast)
{
    ASSERT_TRUE(listener.isListening());
    fakes.systemReaders().update([&](auto& r) {
        r.volumes = {VolumeInfo{"/media/me/stick", hostile, 1, 2}};
        r.ejectSucceeds = true;
    });
    QQuickItem* volumes = tile(QStringLiteral("volumes"), QStringLiteral("hostile-volumes"));
    ASSERT_NE(volumes, nullptr) << harness.messages().join('\n').toStdString();
    // The label reaches the tile through the live models, so it is polled for before anything is
    // measured.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOfChild(volumes, "headline") == hostile; }, 5000));
    expectShownAsTyped(volumes, "the volumes tile");

    QQuickItem* button = itemNamed(volumes, QStringLiteral("ejectButton"));
    ASSERT_NE(button, nullptr);
    // The click goes to the window the tile was rendered in, at the button's centre mapped to
    // scene coordinates.
    QTest::mouseClick(volumes->window(), Qt::LeftButton, {},
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return toast.title() == "Ejected " + hostile; }, 5000));

    QQuickItem* toastView = harness.load(QStringLiteral("ToastView"), {{"toast", QVariant::fromValue(&toast)},
                                                                       {"presentation", QVariant::fromValue(&presentation)}});
    ASSERT_NE(toastView, nullptr) << harness.messages().join('\n').toStdString();
    // The presentation runs on the fake scheduler, which the test advances by hand; the 700 ms
    // given to render is real time for the view to settle.
    presentation.present(shownWindow, false);
    scheduler.advance(100ms);
    // Rendering replaces the harness's window and deletes the tile parented to the old one, so
    // volumes and button must not be used from here on.
    EXPECT_FALSE(harness.render(toastView, QStringLiteral("hostile-toast"), QSize(420, 90), QStringLiteral("#7a8a99"), 700)
                     .isEmpty());
    expectShownAsTyped(toastView, "the toast");
    EXPECT_FALSE(reached()) << "the label's image was fetched";
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(HostileTextTest, AClipInTheTileAndItsCardAndACollectionInItsChip)
{
    ASSERT_TRUE(listener.isListening());
    clipboardSettings.setClipboardPreviewInBar(true);
    ASSERT_TRUE(clipboard.copyText(hostile).has_value());
    // The collection gets the same name as the clip, so the shelf has two separate places to show
    // it.
    clipboard.createCollection(hostile);

    QQuickItem* clipboardTile = tile(QStringLiteral("clipboard"), QStringLiteral("hostile-clipboard-tile"));
    ASSERT_NE(clipboardTile, nullptr) << harness.messages().join('\n').toStdString();
    expectShownAsTyped(clipboardTile, "the clipboard tile");

    shelfClipboard.setShown(true);
    QQuickItem* shelf = harness.load(QStringLiteral("ClipboardShelf"),
                                     {{"clipboard", QVariant::fromValue(&shelfClipboard)}, {"isShown", true}});
    ASSERT_NE(shelf, nullptr) << harness.messages().join('\n').toStdString();
    // render() sizes the window but not the item, so the shelf is given the same 752 by 264
    // itself.
    shelf->setSize(QSizeF(752, 264));
    EXPECT_FALSE(harness.render(shelf, QStringLiteral("hostile-shelf"), QSize(752, 264), QStringLiteral("#000000"), 300)
                     .isEmpty());
    // The card's text and the collection's chip.
    EXPECT_GE(expectShownAsTyped(shelf, "the shelf"), 2);
    EXPECT_FALSE(reached()) << "the clip's image was fetched";
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(HostileTextTest, AnAgentSessionTitleInItsTileAndThePanel)
{
    ASSERT_TRUE(listener.isListening());
    // Two of the session's text fields carry the name. The answer has to be set before refresh(),
    // which asks for it.
    reader->answer = {AgentSession{QStringLiteral("s1"), AgentKind::claudeCode, hostile, hostile, std::nullopt,
                                   AgentStatus::working, fakes.clock().now()}};
    agents.refresh();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !agents.isRefreshing(); }, 5000));

    QQuickItem* agentsTile = tile(QStringLiteral("agents"), QStringLiteral("hostile-agents-tile"));
    ASSERT_NE(agentsTile, nullptr) << harness.messages().join('\n').toStdString();
    // The tile's entrance ends before what it shows is read and pictured.
    QTest::qWait(400);
    expectShownAsTyped(agentsTile, "the agents tile");

    // The panel opens in the popover's own window, so rendering it leaves the tile's window in
    // place, unlike a second plain render.
    QQuickItem* panel = harness.loadPopover(QStringLiteral("AgentsPanelView"),
                                            {{"agents", QVariant::fromValue(&agents)}}, QSize(620, 320), scheduler);
    ASSERT_NE(panel, nullptr) << harness.messages().join('\n').toStdString();
    scheduler.advance(100ms);
    EXPECT_FALSE(
        harness.render(panel, QStringLiteral("hostile-agents-panel"), QSize(620, 320), QStringLiteral("#7a8a99"), 900)
            .isEmpty());
    expectShownAsTyped(panel, "the agents panel");
    EXPECT_FALSE(reached()) << "the title's image was fetched";
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace hostile_text_test
