#include "support/FakeWorkspace.h"
#include "support/PrivateSessionBus.h"

#include "platform/linux/FileManagerReveal.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusVirtualObject>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace file_manager_reveal_test {

// A file manager on the bus: answers ShowItems, or refuses it, and tells what it was asked.
class StandInFileManager : public QDBusVirtualObject {
public:
    explicit StandInFileManager(bool refuses)
        : m_refuses(refuses)
    {
    }
    QString introspect(const QString&) const override { return {}; }
    // Records whatever is called, whichever member it names, so an unexpected call shows up in the
    // comparison of calls. The returned value tells QtDBus whether the message was handled; on
    // false it would send an error of its own.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        calls.append(message.interface() + QLatin1Char('.') + message.member());
        // Overwritten by each call, while calls grows: these are the arguments of the latest call.
        arguments = message.arguments();
        if (m_refuses)
            return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                                            QStringLiteral("no window today")));
        return connection.send(message.createReply());
    }

    QStringList calls;
    QList<QVariant> arguments;

private:
    bool m_refuses;
};

// The file manager shows the file; else its folder is opened by the default application for
// folders, and where there is none the caller hears that nothing showed it.
TEST(FileManagerRevealTest, TheFileManagerShowsTheFileElseItsFolderIsOpened)
{
    if (!testing_support::PrivateSessionBus::available())
        GTEST_SKIP() << "dbus-daemon is not installed";
    // The space and the hash are deliberate: in a URI a bare # would start a fragment and cut the
    // name to "Screen Review".
    const QString file = QStringLiteral("/run/user/1000/Pellandrine/Shares/ScreenReview-1/Screen Review#1.pdf");
    const QString folder = QStringLiteral("/run/user/1000/Pellandrine/Shares/ScreenReview-1");
    using Outcome = quorvelle::Workspace::OpenOutcome;

    // noFileManager has a working bus on which nobody owns the name; noBus has a connection that
    // was never made.
    enum class Desktop { fileManager, refusingFileManager, noFileManager, noBus };
    struct Case {
        const char* name;
        Desktop desktop;
        bool folderOpened;
        // Matters just where folderOpened is true. With NoApplication or Failed there, neither way
        // worked and shown is false.
        Outcome folderOutcome;
        bool shown;
    };
    const Case cases[] = {
        {"a file manager", Desktop::fileManager, false, Outcome::Opened, true},
        {"a file manager that answers an error", Desktop::refusingFileManager, true, Outcome::Opened, true},
        {"no file manager on the bus", Desktop::noFileManager, true, Outcome::Opened, true},
        {"no session bus", Desktop::noBus, true, Outcome::Opened, true},
        {"nothing that opens folders", Desktop::noFileManager, true, Outcome::NoApplication, false},
        {"no session bus and an opener that fails", Desktop::noBus, true, Outcome::Failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::PrivateSessionBus bus;
        QString error;
        ASSERT_TRUE(bus.start(&error)) << error.toStdString();
        StandInFileManager fileManager(c.desktop == Desktop::refusingFileManager);
        if (c.desktop == Desktop::fileManager || c.desktop == Desktop::refusingFileManager) {
            QDBusConnection service = bus.connect(QStringLiteral("file-manager"));
            // The object goes up before the name, since a call may arrive as soon as the name is
            // owned.
            ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager));
            ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        }
        const QDBusConnection ours = c.desktop == Desktop::noBus
            ? QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), bus.connectionName("none"))
            : bus.connect(QStringLiteral("app"));
        testing_support::FakeWorkspace workspace;
        workspace.openOutcome = c.folderOutcome;
        quorvelle::FileManagerReveal reveal(ours, workspace, 20s);

        // A list rather than a flag, so that no answer, one answer and a repeated answer can be
        // told apart.
        QList<bool> heard;
        reveal.reveal(file, [&heard](bool shown) { heard.append(shown); });
        // Nothing happens inside the call: the answer comes from the bus later.
        EXPECT_TRUE(workspace.opened.isEmpty());
        EXPECT_TRUE(heard.isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.isEmpty(); }, 20000));
        EXPECT_EQ(heard, QList<bool>{c.shown});
        EXPECT_EQ(workspace.opened, c.folderOpened ? QStringList{folder} : QStringList());
        if (c.desktop == Desktop::fileManager || c.desktop == Desktop::refusingFileManager) {
            EXPECT_EQ(fileManager.calls, QStringList{"org.freedesktop.FileManager1.ShowItems"});
            // Stops the test here on a wrong count, because the next checks index both arguments.
            ASSERT_EQ(fileManager.arguments.size(), 2);
            // One file URI, its space and hash encoded, and no startup id.
            EXPECT_EQ(fileManager.arguments[0].toStringList(),
                      QStringList{"file:///run/user/1000/Pellandrine/Shares/ScreenReview-1/Screen%20Review%231.pdf"});
            EXPECT_EQ(fileManager.arguments[1].toString(), QString());
        }
        // Qt keeps a named connection until it is disconnected, even when this handle goes, so the
        // one made by hand for noBus is dropped here.
        QDBusConnection::disconnectFromBus(bus.connectionName("none"));
    }
}

} // namespace file_manager_reveal_test

