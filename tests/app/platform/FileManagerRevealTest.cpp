#include "support/PrivateSessionBus.h"

#include "platform/linux/FileManagerReveal.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusVirtualObject>
#include <QtGui/QDesktopServices>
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
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        calls.append(message.interface() + QLatin1Char('.') + message.member());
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

// Stands in for the desktop's handler of local files, which would open a real file manager.
class OpenedFolders : public QObject {
    Q_OBJECT
public:
    OpenedFolders() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFolders() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

TEST(FileManagerRevealTest, TheFileManagerShowsTheFileElseItsFolderIsOpened)
{
    if (!testing_support::PrivateSessionBus::available())
        GTEST_SKIP() << "dbus-daemon is not installed";
    const QString file = QStringLiteral("/run/user/1000/Pellandrine/Shares/ScreenReview-1/Screen Review#1.pdf");
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/run/user/1000/Pellandrine/Shares/ScreenReview-1"));

    enum class Desktop { fileManager, refusingFileManager, noFileManager, noBus };
    struct Case {
        const char* name;
        Desktop desktop;
        bool folderOpened;
    };
    const Case cases[] = {
        {"a file manager", Desktop::fileManager, false},
        {"a file manager that answers an error", Desktop::refusingFileManager, true},
        {"no file manager on the bus", Desktop::noFileManager, true},
        {"no session bus", Desktop::noBus, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::PrivateSessionBus bus;
        QString error;
        ASSERT_TRUE(bus.start(&error)) << error.toStdString();
        StandInFileManager fileManager(c.desktop == Desktop::refusingFileManager);
        if (c.desktop == Desktop::fileManager || c.desktop == Desktop::refusingFileManager) {
            QDBusConnection service = bus.connect(QStringLiteral("file-manager"));
            ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager));
            ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        }
        const QDBusConnection ours = c.desktop == Desktop::noBus
            ? QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), bus.connectionName("none"))
            : bus.connect(QStringLiteral("app"));
        OpenedFolders folders;
        quorvelle::FileManagerReveal reveal(ours, 20s);

        reveal.reveal(file);
        // Nothing happens inside the call: the answer comes from the bus later.
        EXPECT_TRUE(folders.opened.isEmpty());
        if (c.folderOpened) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !folders.opened.isEmpty(); }, 20000));
            EXPECT_EQ(folders.opened, QList<QUrl>{folder});
        } else {
            // The answer has been handled once its watcher is gone.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return reveal.findChildren<QDBusPendingCallWatcher*>().isEmpty() && !fileManager.calls.isEmpty(); },
                20000));
            EXPECT_TRUE(folders.opened.isEmpty());
        }
        if (c.desktop == Desktop::fileManager || c.desktop == Desktop::refusingFileManager) {
            EXPECT_EQ(fileManager.calls, QStringList{"org.freedesktop.FileManager1.ShowItems"});
            ASSERT_EQ(fileManager.arguments.size(), 2);
            // One file URI, its space and hash encoded, and no startup id.
            EXPECT_EQ(fileManager.arguments[0].toStringList(),
                      QStringList{"file:///run/user/1000/Pellandrine/Shares/ScreenReview-1/Screen%20Review%231.pdf"});
            EXPECT_EQ(fileManager.arguments[1].toString(), QString());
        }
        QDBusConnection::disconnectFromBus(bus.connectionName("none"));
    }
}

} // namespace file_manager_reveal_test

#include "FileManagerRevealTest.moc"
