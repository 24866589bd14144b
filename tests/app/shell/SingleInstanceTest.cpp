#include "platform/Platform.h"
#include "shell/SingleInstance.h"

#include "support/TempHome.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDataStream>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QtEndian>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using quorvelle::SingleInstance;
using testing_support::TempHome;

namespace {

QByteArray singleInstanceBody(quint32 count, const QList<QByteArray>& strings, const QByteArray& tail = {})
{
    QByteArray body(4, '\0');
    qToBigEndian(count, body.data());
    for (const QByteArray& utf16 : strings) {
        QByteArray length(4, '\0');
        qToBigEndian(quint32(utf16.size()), length.data());
        body += length + utf16;
    }
    return body + tail;
}

QByteArray singleInstanceFramed(const QByteArray& body)
{
    QByteArray header(4, '\0');
    qToBigEndian(quint32(body.size()), header.data());
    return header + body;
}

void singleInstanceSpin(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A second start, on a thread of its own: the running instance answers on this thread's loop.
SingleInstance::HandOver singleInstanceSecondStart(const QString& runtimeDir, const QStringList& arguments,
                                                   int timeoutMs = 3000)
{
    auto handed = std::async(std::launch::async, [=] {
        SingleInstance second(runtimeDir);
        return second.handOver(arguments, timeoutMs);
    });
    singleInstanceSpin([&] { return handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                       timeoutMs + 3000);
    return handed.get();
}

TEST(SingleInstanceTest, MessagesDecodeOnlyWhenEveryCountAndLengthFitsTheBody)
{
    const QByteArray ab = QByteArray("\0a\0b", 4);
    struct Case {
        const char* name;
        QByteArray body;
        std::optional<QStringList> expected;
    };
    const Case cases[] = {
        {"written by encode", SingleInstance::encode({"pellandrine://pin/Desk", ""})->mid(4),
         QStringList{"pellandrine://pin/Desk", ""}},
        {"empty list", singleInstanceBody(0, {}), QStringList{}},
        {"lying count", singleInstanceBody(0xFFFFFFFEu, {ab}), std::nullopt},
        {"count beyond the strings", singleInstanceBody(3, {ab}), std::nullopt},
        {"length beyond the body", singleInstanceBody(1, {}, QByteArray::fromHex("7ffffff0") + ab), std::nullopt},
        {"odd length", singleInstanceBody(1, {}, QByteArray::fromHex("00000003") + "abc"), std::nullopt},
        {"trailing bytes", singleInstanceBody(1, {ab}, "x"), std::nullopt},
        {"no count", QByteArray("\0\0", 2), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SingleInstance::decode(c.body), c.expected);
    }
    EXPECT_FALSE(SingleInstance::encode({QString(SingleInstance::kMaxMessageBytes, QLatin1Char('x'))}));
}

// What the socket gets from the outside does not harm the running instance: a lying message is
// dropped unread, idle connections go after two seconds and never pile up beyond the cap, and a
// real second start among them is still heard.
TEST(SingleInstanceTest, HostilePeersAreDroppedAndARealStartIsStillHeard)
{
    TempHome home;
    SingleInstance first(home.runtimeDir());
    ASSERT_TRUE(first.claim());
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    QLocalSocket liar;
    liar.connectToServer(first.socketPath());
    ASSERT_TRUE(liar.waitForConnected(1000));
    liar.write(singleInstanceFramed(singleInstanceBody(0xFFFFFFFEu, {QByteArray("\0a", 2)})));
    liar.flush();
    singleInstanceSpin([&] { return liar.state() == QLocalSocket::UnconnectedState; }, 2000);
    EXPECT_EQ(liar.state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(received.count(), 0);

    // A hundred connections that send half a message and then nothing.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 100; ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(first.socketPath());
        ASSERT_TRUE(socket->waitForConnected(1000));
        socket->write(QByteArray::fromHex("0000001000"));
        socket->flush();
        idle.push_back(std::move(socket));
        QCoreApplication::processEvents();
    }
    singleInstanceSpin([&] { return first.connectionCount() > 0; }, 500);
    EXPECT_LE(first.connectionCount(), SingleInstance::kMaxConnections);
    EXPECT_EQ(singleInstanceSecondStart(home.runtimeDir(), {"pellandrine://clipboard"}),
              SingleInstance::HandOver::delivered);
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.first().first().toStringList(), QStringList{"pellandrine://clipboard"});

    QElapsedTimer elapsed;
    elapsed.start();
    singleInstanceSpin([&] { return first.connectionCount() == 0; }, 4000);
    EXPECT_EQ(first.connectionCount(), 0);
    EXPECT_GE(elapsed.elapsed(), 1000);
}

TEST(SingleInstanceTest, AFailedHandOverSaysWhy)
{
    TempHome home;
    // Nobody listens.
    EXPECT_EQ(singleInstanceSecondStart(home.runtimeDir(), {"x"}, 500), SingleInstance::HandOver::refused);
    // Far too long for any link.
    EXPECT_EQ(singleInstanceSecondStart(home.runtimeDir(), {QString(40000, QLatin1Char('x'))}, 500),
              SingleInstance::HandOver::tooLong);
    // A listener that takes the message and never answers (a frozen instance).
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(SingleInstance(home.runtimeDir()).socketPath()));
    // The message is out, so the instance may act on it when it runs again: never "nothing was
    // handed over".
    EXPECT_EQ(singleInstanceSecondStart(home.runtimeDir(), {"x"}, 800), SingleInstance::HandOver::unconfirmed);
    EXPECT_TRUE(SingleInstance::describe(SingleInstance::HandOver::unconfirmed).contains("may still act on it"));
    EXPECT_FALSE(SingleInstance::describe(SingleInstance::HandOver::unconfirmed).contains("nothing was handed over"));
    for (const auto failure : {SingleInstance::HandOver::noAnswer, SingleInstance::HandOver::refused,
                               SingleInstance::HandOver::tooLong})
        EXPECT_TRUE(SingleInstance::describe(failure).contains("nothing was handed over"));
}

} // namespace

namespace {

// The lock and the socket go only in a folder of this user's alone: another user's folder, one
// others may write into, a link or a file is refused with the reason and nothing is put in it; a
// missing folder is made private, and one of ours that others could only look into is closed.
TEST(SingleInstanceTest, ClaimsOnlyAFolderOfThisUsersAlone)
{
    const auto makeFolder = [](mode_t mode, uid_t owner) {
        return [mode, owner](const QString& folder, const QString&) {
            const QByteArray path = QFile::encodeName(folder);
            return ::mkdir(path.constData(), 0700) == 0 && ::chmod(path.constData(), mode) == 0
                && (owner == ::geteuid() || ::chown(path.constData(), owner, owner) == 0);
        };
    };
    const uid_t me = ::geteuid();
    constexpr uid_t kSomeoneElse = 65534;
    const struct {
        const char* name;
        std::function<bool(const QString& folder, const QString& ownPrivate)> make;
        const char* refusal;
        bool asAnotherUser;
    } cases[] = {
        {"missing", [](const QString&, const QString&) { return true; }, nullptr, false},
        {"ours, readable by others", makeFolder(0755, me), nullptr, false},
        {"ours, writable by others", makeFolder(0777, me), "is open to other users", false},
        {"another user's, writable by all", makeFolder(0777, kSomeoneElse), "belongs to another user", true},
        {"another user's, closed", makeFolder(0700, kSomeoneElse), "belongs to another user", true},
        {"a link to a private folder of ours",
         [](const QString& folder, const QString& ownPrivate) {
             return ::symlink(QFile::encodeName(ownPrivate).constData(), QFile::encodeName(folder).constData()) == 0;
         },
         "is a link", false},
        {"a file",
         [](const QString& folder, const QString&) {
             QFile file(folder);
             return file.open(QIODevice::WriteOnly);
         },
         "is not a folder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asAnotherUser && me != 0)
            continue; // only root can make a folder another user owns
        QTemporaryDir base;
        const QString ownPrivate = base.path() + "/private";
        ASSERT_TRUE(QDir().mkdir(ownPrivate));
        const QString folder = base.path() + "/quorvelle-run";
        ASSERT_TRUE(c.make(folder, ownPrivate));

        SingleInstance instance(folder);
        const bool claimed = instance.claim();
        struct stat info;
        if (!c.refusal) {
            EXPECT_TRUE(claimed);
            EXPECT_TRUE(instance.problem().isEmpty());
            ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0700u);
            EXPECT_TRUE(QFileInfo::exists(instance.socketPath()));
            instance.release();
            continue;
        }
        EXPECT_FALSE(claimed);
        EXPECT_TRUE(instance.problem().contains(c.refusal)) << instance.problem().toStdString();
        EXPECT_TRUE(instance.problem().contains(folder));
        // Nothing of ours went in, nor where the link leads.
        EXPECT_FALSE(QFileInfo::exists(instance.socketPath()));
        EXPECT_TRUE(QDir(ownPrivate).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        if (QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink()) {
            EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        }
    }
}

// The runtime folder the session names is used only when it is ours alone; otherwise the lock and
// socket go to a folder of ours under the temporary folder.
TEST(SingleInstanceTest, TheSessionsRuntimeFolderIsUsedOnlyWhenItIsOursAlone)
{
    TempHome home;
    QTemporaryDir base;
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(base.path()));
    const QString fallback = base.path() + "/quorvelle-" + QString::number(::getuid());
    const QString open = base.path() + "/open";
    const QString link = base.path() + "/link";
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(home.runtimeDir()).constData(), QFile::encodeName(link).constData()), 0);
    const struct {
        QString runtime;
        QString expected;
    } cases[] = {
        {home.runtimeDir(), home.runtimeDir()},
        {open, fallback},
        {link, fallback},
        {base.path() + "/missing", fallback},
        {QString(), fallback},
        {"relative/run", fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runtime.toStdString());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.runtime));
        EXPECT_EQ(quorvelle::Platform::linuxRuntimeDir(), c.expected);
    }
    if (savedTemp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
}

} // namespace
