#include "support/PrivateSessionBus.h"

#include "platform/linux/DBusStatusTrays.h"

#include <QtCore/QElapsedTimer>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusPendingCall>
#include <QtDBus/QDBusVariant>
#include <QtDBus/QDBusVirtualObject>
#include <QtGui/QActionGroup>
#include <QtGui/QImage>
#include <QtGui/QKeySequence>
#include <QtGui/QPixmap>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

namespace dbus_status_trays_test {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");

// A watcher on the bus as a panel (or a program that took its name) runs it: it answers whether a
// panel shows its items, or answers nothing at all, and counts what it was asked. Items that
// register are taken, refused with an error, or never answered, and written down.
class StandInWatcher : public QDBusVirtualObject {
public:
    enum class Answers { withPanel, withoutPanel, never };
    enum class Takes { items, refuses, stalls };
    explicit StandInWatcher(Answers answers, Takes takes = Takes::items)
        : answers(answers)
        , takes(takes)
    {
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QStringLiteral("RegisterStatusNotifierItem")) {
            registered.append(message.arguments().value(0).toString());
            if (takes == Takes::stalls)
                return true;
            return connection.send(takes == Takes::items
                                       ? message.createReply()
                                       : message.createErrorReply(QStringLiteral("org.example.Refused"), QString()));
        }
        ++asked;
        if (answers == Answers::never)
            return true;
        return connection.send(
            message.createReply(QVariant::fromValue(QDBusVariant(answers == Answers::withPanel))));
    }

    Answers answers;
    Takes takes;
    int asked = 0;
    QStringList registered;
};

// Takes the watcher's name on a connection of its own, as another program would.
struct WatcherProgram {
    WatcherProgram(testing_support::PrivateSessionBus& bus, const QString& name, StandInWatcher::Answers answers,
                   StandInWatcher::Takes takes = StandInWatcher::Takes::items)
        : connection(bus.connect(name))
        , watcher(answers, takes)
    {
        EXPECT_TRUE(connection.registerVirtualObject(kPath, &watcher));
        EXPECT_TRUE(connection.registerService(kWatcher));
    }
    ~WatcherProgram() { leave(); }
    void leave()
    {
        connection.unregisterService(kWatcher);
        connection.unregisterObject(kPath);
    }
    void signalPanel()
    {
        connection.send(QDBusMessage::createSignal(kPath, kWatcher, QStringLiteral("StatusNotifierHostRegistered")));
    }

    QDBusConnection connection;
    StandInWatcher watcher;
};

TEST(DBusStatusTraysTest, AWatcherCountsWithAPanelOnlyOnceItAnswersSo)
{
    if (!testing_support::PrivateSessionBus::available())
        GTEST_SKIP() << "dbus-daemon is not installed";
    using Answers = StandInWatcher::Answers;
    struct Case {
        const char* name;
        Answers answers;
        bool hasHost;
    };
    const Case cases[] = {
        {"a watcher with its panel", Answers::withPanel, true},
        {"a watcher whose panel has not started", Answers::withoutPanel, false},
        {"a program that took the name and answers nothing", Answers::never, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::PrivateSessionBus bus;
        QString error;
        ASSERT_TRUE(bus.start(&error)) << error.toStdString();
        quorvelle::DBusStatusTrays trays(bus.connect(QStringLiteral("app")));
        EXPECT_FALSE(trays.watcherOnBus());
        WatcherProgram program(bus, QStringLiteral("watcher"), c.answers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return trays.watcherOnBus(); }, 10'000));

        // A signal every few milliseconds: each is taken at once, and together they make a few
        // questions, one at a time, however long the watcher takes to answer.
        QElapsedTimer walk;
        walk.start();
        QElapsedTimer held;
        qint64 longest = 0;
        for (int i = 0; i < 100; ++i) {
            program.signalPanel();
            held.start();
            // Signals a few milliseconds apart, as a panel's restarts send them.
            QTest::qWait(5);
            longest = std::max(longest, held.elapsed());
        }
        EXPECT_LT(longest, 1000);
        // Past the time the watcher is given to answer, whatever it answers.
        QTest::qWait(quorvelle::DBusStatusTrays::kAnswerWithinMs + 500);
        EXPECT_EQ(trays.watcherHasHost(), c.hasHost);
        // One question at a time, each after a pause that gathers the signals meanwhile.
        const qint64 spacing = c.answers == Answers::never ? quorvelle::DBusStatusTrays::kAnswerWithinMs
                                                           : quorvelle::DBusStatusTrays::kCoalesceMs;
        EXPECT_GE(program.watcher.asked, 1);
        EXPECT_LE(program.watcher.asked, walk.elapsed() / spacing + 1);

        // The panel's program quits: no watcher, no panel.
        program.leave();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !trays.watcherOnBus(); }, 10'000));
        EXPECT_FALSE(trays.watcherHasHost());
    }
}

TEST(DBusStatusTraysTest, AWatcherRestartedBeforeItsPanelCountsWithoutOne)
{
    if (!testing_support::PrivateSessionBus::available())
        GTEST_SKIP() << "dbus-daemon is not installed";
    testing_support::PrivateSessionBus bus;
    QString error;
    ASSERT_TRUE(bus.start(&error)) << error.toStdString();
    auto first = std::make_unique<WatcherProgram>(bus, QStringLiteral("first"), StandInWatcher::Answers::withPanel);
    quorvelle::DBusStatusTrays trays(bus.connect(QStringLiteral("app")));
    QSignalSpy changes(&trays, &quorvelle::StatusTrays::changed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trays.watcherHasHost(); }, 10'000));

    // Taken over by a new watcher at once, as a panel restarting its watcher does.
    first->leave();
    WatcherProgram second(bus, QStringLiteral("second"), StandInWatcher::Answers::withoutPanel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.watcher.asked > 0; }, 10'000));
    (void)QTest::qWaitFor([&] { return !trays.watcherHasHost(); }, 10'000);
    EXPECT_TRUE(trays.watcherOnBus());
    EXPECT_FALSE(trays.watcherHasHost());

    // Its panel starts and says so.
    second.watcher.answers = StandInWatcher::Answers::withPanel;
    const qsizetype before = changes.count();
    second.signalPanel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return trays.watcherHasHost(); }, 10'000));
    EXPECT_GT(changes.count(), before);
}

// Asks `message` on `connection` as a panel would, and waits for the answer while the application's
// objects (on this thread) answer it.
QDBusMessage ask(const QDBusConnection& connection, const QDBusMessage& message)
{
    QDBusPendingCall pending = connection.asyncCall(message, 10'000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 15'000));
    return pending.reply();
}

QDBusMessage itemProperty(const QDBusConnection& panel, const QString& service, const QString& name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get.setArguments({QStringLiteral("org.kde.StatusNotifierItem"), name});
    return ask(panel, get);
}

// The menu's lines as a panel lays them out: id, label (or "---"), and the toggle's state.
struct MenuLine {
    int id = 0;
    QString text;
    QVariantMap properties;
};

QList<MenuLine> menuLines(const QDBusConnection& panel, const QString& service, QString* signature = nullptr)
{
    QDBusMessage layout = QDBusMessage::createMethodCall(service, QStringLiteral("/MenuBar"),
                                                         QStringLiteral("com.canonical.dbusmenu"),
                                                         QStringLiteral("GetLayout"));
    layout.setArguments({0, -1, QStringList()});
    const QDBusMessage reply = ask(panel, layout);
    if (signature)
        *signature = reply.signature();
    QList<MenuLine> lines;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return lines;
    const QDBusArgument root = reply.arguments().at(1).value<QDBusArgument>();
    int id = 0;
    QVariantMap properties;
    root.beginStructure();
    root >> id >> properties;
    root.beginArray();
    while (!root.atEnd()) {
        QDBusVariant child;
        root >> child;
        const QDBusArgument line = child.variant().value<QDBusArgument>();
        MenuLine read;
        line.beginStructure();
        line >> read.id >> read.properties;
        line.endStructure();
        read.text = read.properties.value(QStringLiteral("type")).toString() == QStringLiteral("separator")
            ? QStringLiteral("---")
            : read.properties.value(QStringLiteral("label")).toString();
        lines.append(read);
    }
    root.endArray();
    root.endStructure();
    return lines;
}

// What a panel hears of the menu's changes.
class LayoutNotices : public QObject {
    Q_OBJECT
public:
    QList<uint> revisions;
public slots:
    void heard(uint revision, int) { revisions.append(revision); }
};

struct ItemDesktop {
    ItemDesktop()
    {
        if (!testing_support::PrivateSessionBus::available())
            return;
        QString error;
        started = bus.start(&error);
        EXPECT_TRUE(started) << error.toStdString();
    }
    testing_support::PrivateSessionBus bus;
    bool started = false;
};

// The menu of the tests: a command with a mnemonic and a shortcut, a separator, two radio lines, a
// line that cannot be chosen.
struct ItemMenu {
    ItemMenu()
    {
        settings = menu.addAction(QStringLiteral("&Settings…"));
        settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QObject::connect(settings, &QAction::triggered, [this] { ++settingsChosen; });
        menu.addSeparator();
        auto* group = new QActionGroup(&menu);
        for (const QString& name : {QStringLiteral("Pin Home && Away"), QStringLiteral("Pin snake_case")}) {
            QAction* pin = menu.addAction(name);
            pin->setCheckable(true);
            group->addAction(pin);
        }
        menu.actions().at(2)->setChecked(true);
        QAction* off = menu.addAction(QStringLiteral("Unavailable"));
        off->setEnabled(false);
    }
    QMenu menu;
    QAction* settings = nullptr;
    int settingsChosen = 0;
};

TEST(DBusStatusTraysTest, TheItemIsInTheTrayOnlyOnceTheWatcherTookIt)
{
    if (!testing_support::PrivateSessionBus::available())
        GTEST_SKIP() << "dbus-daemon is not installed";
    using Answers = StandInWatcher::Answers;
    using Takes = StandInWatcher::Takes;
    struct Case {
        const char* name;
        Answers answers;
        Takes takes;
        bool inTray;
    };
    const Case cases[] = {
        {"a watcher with its panel", Answers::withPanel, Takes::items, true},
        {"a watcher that refuses the item", Answers::withPanel, Takes::refuses, false},
        {"a watcher that answers, then never takes the item", Answers::withPanel, Takes::stalls, false},
        {"a watcher whose panel has not started", Answers::withoutPanel, Takes::items, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemDesktop desktop;
        ASSERT_TRUE(desktop.started);
        ItemMenu menu;
        WatcherProgram program(desktop.bus, QStringLiteral("watcher"), c.answers, c.takes);
        const QDBusConnection app = desktop.bus.connect(QStringLiteral("app"));
        quorvelle::DBusStatusTrays trays(app);
        ASSERT_TRUE(QTest::qWaitFor([&] { return trays.watcherOnBus(); }, 10'000));
        QElapsedTimer held;
        held.start();
        trays.showItem(menu.menu, QIcon());
        // Nothing waits on the watcher's answer.
        EXPECT_LT(held.elapsed(), 200);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !program.watcher.registered.isEmpty(); }, 10'000));
        // The item is named by our connection, where a panel finds it at the usual path.
        EXPECT_EQ(program.watcher.registered.first(), app.baseService());
        // Past the time any answer takes here.
        const bool reached = QTest::qWaitFor([&] { return trays.itemInTray(); }, 2000);
        EXPECT_EQ(reached, c.inTray);
        EXPECT_EQ(trays.itemInTray(), c.inTray);

        // The watcher goes: the item is in no tray.
        if (c.inTray) {
            QSignalSpy changes(&trays, &quorvelle::StatusTrays::changed);
            program.leave();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !trays.itemInTray(); }, 10'000));
            EXPECT_GT(changes.count(), 0);
        }
    }
}

TEST(DBusStatusTraysTest, AWatcherThatComesBackOrStartsLateTakesTheItemAgain)
{
    ItemDesktop desktop;
    if (!desktop.started)
        GTEST_SKIP() << "dbus-daemon is not installed";
    ItemMenu menu;
    quorvelle::DBusStatusTrays trays(desktop.bus.connect(QStringLiteral("app")));
    // No tray yet: the item waits for one.
    trays.showItem(menu.menu, QIcon());
    EXPECT_FALSE(trays.itemInTray());
    auto first = std::make_unique<WatcherProgram>(desktop.bus, QStringLiteral("first"), StandInWatcher::Answers::withPanel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trays.itemInTray(); }, 10'000));
    EXPECT_EQ(first->watcher.registered.size(), 1);

    // Restarted: the new watcher is told of the item, once.
    first.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !trays.watcherOnBus(); }, 10'000));
    EXPECT_FALSE(trays.itemInTray());
    WatcherProgram second(desktop.bus, QStringLiteral("second"), StandInWatcher::Answers::withoutPanel,
                          StandInWatcher::Takes::refuses);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second.watcher.registered.isEmpty(); }, 10'000));
    QTest::qWait(300);
    EXPECT_FALSE(trays.itemInTray());
    // Its panel starts and takes items now: the item refused before is offered again.
    second.watcher.answers = StandInWatcher::Answers::withPanel;
    second.watcher.takes = StandInWatcher::Takes::items;
    second.signalPanel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return trays.itemInTray(); }, 10'000));
    EXPECT_EQ(second.watcher.registered.size(), 2);
}

TEST(DBusStatusTraysTest, APanelReadsTheItemAndItsMenuAndClicksIt)
{
    ItemDesktop desktop;
    if (!desktop.started)
        GTEST_SKIP() << "dbus-daemon is not installed";
    ItemMenu menu;
    WatcherProgram program(desktop.bus, QStringLiteral("watcher"), StandInWatcher::Answers::withPanel);
    const QDBusConnection app = desktop.bus.connect(QStringLiteral("app"));
    QDBusConnection panel = desktop.bus.connect(QStringLiteral("panel"));
    quorvelle::DBusStatusTrays trays(app);
    QSignalSpy clicks(&trays, &quorvelle::StatusTrays::itemClicked);
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30));
    trays.showItem(menu.menu, QIcon(QPixmap::fromImage(picture)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return trays.itemInTray(); }, 10'000));
    const QString item = program.watcher.registered.first();

    // The picture's pixels, ARGB, each pixel big-endian, at the sizes panels draw.
    const QDBusMessage pixmaps = itemProperty(panel, item, QStringLiteral("IconPixmap"));
    ASSERT_EQ(pixmaps.type(), QDBusMessage::ReplyMessage) << pixmaps.errorMessage().toStdString();
    const QDBusArgument images = pixmaps.arguments().at(0).value<QDBusVariant>().variant().value<QDBusArgument>();
    EXPECT_EQ(images.currentSignature(), "a(iiay)");
    QList<int> sizes;
    images.beginArray();
    while (!images.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray bytes;
        images.beginStructure();
        images >> width >> height >> bytes;
        images.endStructure();
        sizes.append(width);
        ASSERT_EQ(bytes.size(), width * height * 4);
        EXPECT_EQ(bytes.left(4), QByteArray("\xff\x0a\x14\x1e", 4));
    }
    images.endArray();
    EXPECT_TRUE(sizes.contains(22) && sizes.contains(48)) << sizes.size();
    const QDBusMessage menuPath = itemProperty(panel, item, QStringLiteral("Menu"));
    EXPECT_EQ(menuPath.arguments().at(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path(), "/MenuBar");

    // The lines, as the protocol writes them.
    QString signature;
    QList<MenuLine> lines = menuLines(panel, item, &signature);
    EXPECT_EQ(signature, "u(ia{sv}av)");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0].text, "_Settings…");
    EXPECT_EQ(lines[0].properties.value("shortcut").value<QDBusArgument>().currentSignature(), "aas");
    EXPECT_EQ(lines[1].text, "---");
    EXPECT_EQ(lines[2].text, "Pin Home & Away");
    EXPECT_EQ(lines[2].properties.value("toggle-type").toString(), "radio");
    EXPECT_EQ(lines[2].properties.value("toggle-state").toInt(), 1);
    EXPECT_EQ(lines[3].text, "Pin snake__case");
    EXPECT_EQ(lines[3].properties.value("toggle-state").toInt(), 0);
    EXPECT_FALSE(lines[4].properties.value("enabled", true).toBool());

    // A click on a line runs its command; one on a line that cannot be chosen does nothing.
    for (const int id : {lines[0].id, lines[4].id}) {
        QDBusMessage event = QDBusMessage::createMethodCall(item, QStringLiteral("/MenuBar"),
                                                            QStringLiteral("com.canonical.dbusmenu"),
                                                            QStringLiteral("Event"));
        event.setArguments({id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        EXPECT_EQ(ask(panel, event).type(), QDBusMessage::ReplyMessage);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.settingsChosen == 1; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(menu.settingsChosen, 1);

    // A line that changes tells the panels to read the menu again, and they read the change.
    LayoutNotices notices;
    ASSERT_TRUE(panel.connect(item, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
                              QStringLiteral("LayoutUpdated"), &notices, SLOT(heard(uint,int))));
    menu.menu.actions().at(3)->setChecked(true);
    menu.menu.addAction(QStringLiteral("Quit"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QList<MenuLine> now = menuLines(panel, item);
        return now.size() == 6 && now[3].properties.value("toggle-state").toInt() == 1
            && now[2].properties.value("toggle-state").toInt() == 0;
    }, 10'000));
    // The changes came together and made one notice, of a newer revision.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notices.revisions.isEmpty(); }, 5000));
    EXPECT_LE(notices.revisions.size(), 2);
    EXPECT_GT(notices.revisions.first(), 1u);

    // The item's own click asks for the menu where the pointer is.
    QDBusMessage activate = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                           QStringLiteral("org.kde.StatusNotifierItem"),
                                                           QStringLiteral("Activate"));
    activate.setArguments({100, 5});
    EXPECT_EQ(ask(panel, activate).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace dbus_status_trays_test

#include "DBusStatusTraysTest.moc"
