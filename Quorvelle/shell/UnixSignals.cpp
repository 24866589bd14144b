#include "UnixSignals.h"

#include <QtCore/QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvelle {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_signalPipe[2] = {-1, -1};
volatile sig_atomic_t g_lastSignal = 0;

void onSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    // Only async-signal-safe calls here. The main loop is expected to take the request within the
    // grace; should it be stuck, the alarm ends the process anyway.
    g_lastSignal = number;
    ::alarm(UnixSignals::kGraceSeconds);
    [[maybe_unused]] const auto written = ::write(g_signalPipe[0], &byte, 1);
}

void onGraceOver(int)
{
    // Said on the way out, so a forced end is told from an orderly one (both are asked by the same
    // signal): nothing was saved on the way.
    static constexpr char kSaid[] =
        "Quorvelle: the main loop did not take the termination within the grace; ended without quitting\n";
    [[maybe_unused]] const auto said = ::write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
    ::_exit(128 + (g_lastSignal != 0 ? int(g_lastSignal) : SIGTERM));
}

} // namespace

UnixSignals::UnixSignals(QObject* parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        if (::read(g_signalPipe[1], &byte, 1) == 1) {
            // The main loop is alive: the orderly end takes over from the alarm.
            ::alarm(0);
            emit terminationRequested(byte);
        }
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A hang-up (the terminal or the session that started us went away) ends us as a termination
    // does, saving what is pending, not by the signal's default action that saves nothing.
    for (const int number : kSignals)
        ::sigaction(number, &action, nullptr);
    // A save past a file-size limit (RLIMIT_FSIZE) must fail as a full disk does, with the old
    // file kept and the user told, not end the process with everything unsaved.
    ::signal(SIGXFSZ, SIG_IGN);
    struct sigaction grace = {};
    grace.sa_handler = onGraceOver;
    sigemptyset(&grace.sa_mask);
    ::sigaction(SIGALRM, &grace, nullptr);
}

UnixSignals::~UnixSignals()
{
    for (const int number : kSignals)
        ::signal(number, SIG_DFL);
    ::alarm(0);
    ::signal(SIGALRM, SIG_DFL);
}

} // namespace quorvelle
