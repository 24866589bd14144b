// The drivers' command loop fed through a pipe as a walk writes to it.
#include "DriverCommands.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

using testing_support::DriverCommands;

namespace {

// What one run of the loop left behind: the commands that reached a handler, in order, the text
// printed meanwhile, and whether the loop ended by quitting, not by the deadline.
struct Fed {
    QStringList ran;
    std::string answered;
    bool ended = false;
};

// Writes `input` in one go, closes the pipe when `close`, and runs the loop until it quits (or 10 s).
Fed feed(const QByteArray& input, bool close = true)
{
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    Fed fed;
    {
        // The inner scope destroys the commands, and the notifier with them, before the read end
        // they watch is closed.
        DriverCommands commands(pipeEnds[0]);
        commands.on("stop", [&] { fed.ran << QStringLiteral("stop"); });
        commands.on("focus", 1, [&](const QList<QByteArray>& arguments) {
            fed.ran << QStringLiteral("focus ") + QString::fromUtf8(arguments.first());
        });
        // Nothing reads until exec() below, so the input has to fit into the pipe's own buffer; a
        // longer one would block here, before the deadline is set.
        EXPECT_EQ(::write(pipeEnds[1], input.constData(), size_t(input.size())), input.size());
        if (close)
            ::close(pipeEnds[1]);
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        deadline.start(10000);
        testing::internal::CaptureStdout();
        // quit() makes exec() return 0 and the deadline's exit(1) makes it return 1, which tells
        // the two endings apart.
        fed.ended = QCoreApplication::exec() == 0;
        fed.answered = testing::internal::GetCapturedStdout();
    }
    ::close(pipeEnds[0]);
    if (!close)
        ::close(pipeEnds[1]);
    return fed;
}

TEST(DriverCommands, RunsEachLineAsItsNamedCommandAndEndsWithTheInput)
{
    // With "focus " and the newline the line is 1507 bytes, so reads of 512 bytes find its end in
    // the third.
    const QByteArray longArgument(1500, 'x'); // three reads' worth
    const struct {
        const char* what;
        QByteArray input;
        QStringList ran;
        std::string answered;
    } cases[] = {
        { "several lines in one write", "stop\nfocus 3\nstop\n", { "stop", "focus 3", "stop" }, "" },
        { "a line longer than one read", "focus " + longArgument + "\nstop\n",
            { "focus " + QString::fromLatin1(longArgument), "stop" }, "" },
        { "blank lines and spaces around a command", "\n  stop \t\n\n", { "stop" }, "" },
        { "unknown names and wrong numbers of words", "start\nfocus\nfocus 1 2\nstop now\n", {},
            "unknown command start\nunknown command focus\nunknown command focus 1 2\nunknown command stop now\n" },
    };
    for (const auto& c : cases) {
        const Fed fed = feed(c.input);
        EXPECT_TRUE(fed.ended) << c.what;
        EXPECT_EQ(fed.ran, c.ran) << c.what;
        EXPECT_EQ(fed.answered, c.answered) << c.what;
    }
}

TEST(DriverCommands, QuitEndsTheLoopWhileTheInputStaysOpen)
{
    // The write end stays open until the loop is over, so the end of the input cannot be what
    // ended it.
    const Fed fed = feed("stop\nquit\n", false);
    EXPECT_TRUE(fed.ended);
    EXPECT_EQ(fed.ran, QStringList { "stop" });
}

} // namespace

int main(int argc, char* argv[])
{
    // Socket notifiers and timers need an application object; this one serves each exec() in turn,
    // as quitting ends just the running loop.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
