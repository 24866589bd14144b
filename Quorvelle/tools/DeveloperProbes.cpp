#include "DeveloperProbes.h"

#include "ToolSettings.h"

#include "platform/CommandRunner.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <PellandrineCore/store/PathName.h>
#include <PellandrineCore/tools/BootedSimulator.h>
#include <PellandrineCore/tools/GitStatus.h>
#include <PellandrineCore/tools/ListeningPort.h>
#include <PellandrineCore/tools/ProcListeningPorts.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <algorithm>
#include <chrono>
#include <memory>
#include <unistd.h>

namespace quorvelle {

using pellandrine::BootedSimulator;
using pellandrine::GitStatus;
using pellandrine::ListeningPort;
using Outcome = CommandProbe::Outcome;

namespace {

using namespace std::chrono_literals;

constexpr auto kDeveloperProbesGitTimeout = 20s;
constexpr auto kDeveloperProbesDockerTimeout = 10s;
constexpr auto kDeveloperProbesBrewTimeout = 120s;
// adb starts its server on the first call after a login, which takes a few seconds.
constexpr auto kDeveloperProbesAdbTimeout = 10s;
// An emulator's console answers at once; one that is stuck is named by its serial.
constexpr auto kDeveloperProbesAvdNameTimeout = 3s;
// All the names together: emulators past it are named by their serials, so a console that hangs
// holds the tile for this long whatever the number of emulators, and the check (with a stuck
// child's grace before its kill) ends within the tile's refresh.
constexpr auto kDeveloperProbesAvdNamesBudget = 4s;
// git status lists every changed file, which in a large working tree runs past the usual limit;
// what fits is still shown.
constexpr qint64 kDeveloperProbesGitOutputLimit = 8 * 1024 * 1024;

// Docker names are letters, digits and "_.-"; a line with a control character is no name.
bool developerProbesHasControl(const QString& line)
{
    return std::any_of(line.cbegin(), line.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    });
}

} // namespace

DeveloperProbes::Tools DeveloperProbes::standardTools(const QString& home, const QProcessEnvironment& environment)
{
    QStringList adb;
    for (const char* variable : {"ANDROID_HOME", "ANDROID_SDK_ROOT"}) {
        const QString sdk = environment.value(QString::fromLatin1(variable));
        // Only a full path: a relative one would name a folder of wherever we were started.
        if (QDir::isAbsolutePath(sdk))
            adb.append(QDir::cleanPath(sdk) + QStringLiteral("/platform-tools/adb"));
    }
    // Android Studio's default SDK folder, Debian's and the usual manual install's, then Debian's
    // adb package.
    adb << home + QStringLiteral("/Android/Sdk/platform-tools/adb")
        << QStringLiteral("/usr/lib/android-sdk/platform-tools/adb")
        << QStringLiteral("/opt/android-sdk/platform-tools/adb") << QStringLiteral("/usr/bin/adb")
        << QStringLiteral("/usr/local/bin/adb");
    // Then where the user's own PATH finds it: platform tools unpacked into ~/bin are common.
    // Only full paths, as for the SDK: a relative entry would name a folder of wherever we were
    // started.
    for (const QString& folder : environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString candidate = QDir::cleanPath(folder) + QStringLiteral("/adb");
        if (QDir::isAbsolutePath(folder) && !adb.contains(candidate))
            adb.append(candidate);
    }
    return {
        {QStringLiteral("/usr/bin/git"), QStringLiteral("/usr/local/bin/git"),
         QStringLiteral("/home/linuxbrew/.linuxbrew/bin/git"), home + QStringLiteral("/.linuxbrew/bin/git")},
        {QStringLiteral("/usr/bin/docker"), QStringLiteral("/usr/local/bin/docker"),
         home + QStringLiteral("/.docker/bin/docker")},
        {QStringLiteral("/home/linuxbrew/.linuxbrew/bin/brew"), home + QStringLiteral("/.linuxbrew/bin/brew")},
        adb,
    };
}

bool DeveloperProbes::hasDeveloperTools()
{
    static const bool present
        = CommandRunner::firstExecutable(standardTools(QDir::homePath()).git).has_value();
    return present;
}

QStringList DeveloperProbes::lines(const QByteArray& output)
{
    return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

CommandProbe::Check DeveloperProbes::git(const ToolSettings& settings, QStringList candidates)
{
    return [&settings, candidates = std::move(candidates)]() -> CommandProbe::Work {
        const QString folder = settings.gitStatusFolder().value_or(QString());
        if (folder.isEmpty())
            return [] {
                return Outcome{ProbeState::message(QStringLiteral("Choose a folder"),
                                                   QStringLiteral("Click to pick a repository")),
                               {}};
            };
        return [folder, candidates] {
            const ProbeState notFound = ProbeState::message(QStringLiteral("Git not found"), QStringLiteral("Install git"));
            const auto executable = CommandRunner::firstExecutable(candidates);
            if (!executable)
                return Outcome{notFound, {}};
            // The folder is the user's pick, and its repository's own config could make status
            // run a command (a file-system monitor hook); variables we inherited (GIT_DIR,
            // GIT_WORK_TREE) would point git at another repository.
            auto result = CommandRunner::run({*executable,
                                              {QStringLiteral("--no-optional-locks"), QStringLiteral("-c"),
                                               QStringLiteral("core.fsmonitor=false"), QStringLiteral("-C"),
                                               folder, QStringLiteral("status"),
                                               QStringLiteral("--porcelain=v2"), QStringLiteral("--branch")},
                                              {},
                                              {QStringLiteral("GIT_")},
                                              kDeveloperProbesGitTimeout,
                                              true,
                                              kDeveloperProbesGitOutputLimit});
            if (!result)
                return Outcome{notFound, {}};
            if (result->outputCut)
                // Only whole lines: the last one was cut in the middle.
                result->output.truncate(result->output.lastIndexOf('\n') + 1);
            else if (result->status != 0)
                return Outcome{ProbeState::message(QStringLiteral("Not a Git folder"),
                                                   pellandrine::shownFileName(QDir::cleanPath(folder))),
                               {}};
            return Outcome{ProbeState::ready(GitStatus::parse(QString::fromUtf8(result->output))), {}};
        };
    };
}

CommandProbe::Check DeveloperProbes::ports(QString procRoot)
{
    // Read from the kernel's tables rather than with lsof: a run of lsof costs more than the
    // five-second tick can afford (bench/ports-probe.sh).
    // What one run learnt of the sockets' owners spares the next a walk through every process. A
    // probe never runs two checks at once; the lock orders the runs' threads.
    struct Known {
        QMutex mutex;
        pellandrine::ProcListeningPorts::Owners owners;
    };
    auto known = std::make_shared<Known>();
    return [procRoot = std::move(procRoot), known]() -> CommandProbe::Work {
        return [procRoot, known] {
            const QMutexLocker lock(&known->mutex);
            return Outcome{
                ProbeState::ready(pellandrine::ProcListeningPorts::read(procRoot, quint32(::geteuid()), &known->owners)),
                {}};
        };
    };
}

CommandProbe::Check DeveloperProbes::docker(QStringList candidates)
{
    return [candidates = std::move(candidates)]() -> CommandProbe::Work {
        return [candidates] {
            const auto executable = CommandRunner::firstExecutable(candidates);
            if (!executable)
                return Outcome{ProbeState::message(QStringLiteral("Not found"), QStringLiteral("Install Docker first")),
                               {}};
            const auto result = CommandRunner::run({*executable,
                                                    {QStringLiteral("ps"), QStringLiteral("--format"),
                                                     QStringLiteral("{{.Names}}")},
                                                    {},
                                                    {},
                                                    kDeveloperProbesDockerTimeout});
            if (!result || result->status != 0 || result->outputCut)
                return Outcome{ProbeState::message(QStringLiteral("Not running"), QStringLiteral("Start Docker first")),
                               {}};
            QStringList names;
            for (const QString& line : lines(result->output))
                if (!developerProbesHasControl(line))
                    names.append(line);
            std::sort(names.begin(), names.end());
            return Outcome{ProbeState::ready(names), {}};
        };
    };
}

CommandProbe::Check DeveloperProbes::homebrew(UserDefaults& defaults, Clock& clock, QStringList candidates)
{
    return [&defaults, &clock, candidates = std::move(candidates)]() -> CommandProbe::Work {
        const QString stampKey = QLatin1String(homebrewCheckedAtKey);
        const QString listKey = QLatin1String(homebrewOutdatedKey);
        if (defaults.kind(stampKey) == UserDefaults::Kind::Date
            && defaults.kind(listKey) == UserDefaults::Kind::StringList) {
            const qint64 age = defaults.date(stampKey).secsTo(clock.now());
            // A stamp in the future (the clock was set back) is no proof of a recent check.
            if (age >= 0 && age < kHomebrewCacheSeconds)
                return [stored = defaults.stringList(listKey)] { return Outcome{ProbeState::ready(stored), {}}; };
        }
        return [&defaults, &clock, candidates, stampKey, listKey] {
            const auto executable = CommandRunner::firstExecutable(candidates);
            if (!executable)
                return Outcome{ProbeState::message(QStringLiteral("Not found"), QStringLiteral("Install it from brew.sh")),
                               {}};
            const auto result = CommandRunner::run({*executable,
                                                    {QStringLiteral("outdated"), QStringLiteral("--quiet")},
                                                    {{QStringLiteral("HOMEBREW_NO_AUTO_UPDATE"), QStringLiteral("1")}},
                                                    {},
                                                    kDeveloperProbesBrewTimeout});
            if (!result || result->status != 0 || result->outputCut)
                return Outcome{ProbeState::message(QStringLiteral("Check failed"),
                                                   QStringLiteral("Tries again in a minute")),
                               {}};
            const QStringList outdated = lines(result->output);
            // Stored on the main thread, where the defaults live.
            return Outcome{ProbeState::ready(outdated), [&defaults, &clock, outdated, stampKey, listKey] {
                               defaults.setStringList(listKey, outdated);
                               defaults.setDate(stampKey, clock.now());
                           }};
        };
    };
}

CommandProbe::Check DeveloperProbes::simulators(QStringList candidates)
{
    return [candidates = std::move(candidates)]() -> CommandProbe::Work {
        return [candidates] {
            const auto executable = CommandRunner::firstExecutable(candidates);
            if (!executable)
                return Outcome{ProbeState::message(QStringLiteral("No Android SDK"),
                                                   QStringLiteral("Install its platform tools")),
                               {}};
            const auto listed = CommandRunner::run(
                {*executable, {QStringLiteral("devices")}, {}, {}, kDeveloperProbesAdbTimeout});
            if (!listed || listed->status != 0 || listed->outputCut)
                return Outcome{ProbeState::message(QStringLiteral("adb failed"), QStringLiteral("Tries again soon")), {}};
            QList<BootedSimulator> emulators;
            const QDeadlineTimer names(kDeveloperProbesAvdNamesBudget);
            for (const QString& serial : BootedSimulator::emulatorSerials(listed->output)) {
                std::optional<QString> name;
                const auto left = std::min(std::chrono::milliseconds(names.remainingTime()),
                                           std::chrono::milliseconds(kDeveloperProbesAvdNameTimeout));
                if (left > 0ms) {
                    // The serial is one adb wrote as "emulator-" and digits, passed as one argument.
                    const auto named = CommandRunner::run({*executable,
                                                           {QStringLiteral("-s"), serial, QStringLiteral("emu"),
                                                            QStringLiteral("avd"), QStringLiteral("name")},
                                                           {},
                                                           {},
                                                           left});
                    if (named && named->status == 0 && !named->outputCut)
                        name = BootedSimulator::avdName(named->output);
                }
                emulators.append({name.value_or(serial), serial});
            }
            return Outcome{ProbeState::ready(emulators), {}};
        };
    };
}

QVariant DeveloperProbes::gitView(const QVariant& value)
{
    const GitStatus status = value.value<GitStatus>();
    return QVariantMap{{QStringLiteral("branch"), status.branch},
                       {QStringLiteral("ahead"), status.ahead},
                       {QStringLiteral("behind"), status.behind},
                       {QStringLiteral("hasUpstream"), status.hasUpstream},
                       {QStringLiteral("files"), status.files}};
}

QVariant DeveloperProbes::portsView(const QVariant& value)
{
    QVariantList list;
    for (const ListeningPort& port : value.value<QList<ListeningPort>>())
        list.append(QVariantMap{{QStringLiteral("port"), port.port}, {QStringLiteral("process"), port.process}});
    return list;
}

QVariant DeveloperProbes::simulatorsView(const QVariant& value)
{
    QVariantList list;
    for (const BootedSimulator& simulator : value.value<QList<BootedSimulator>>())
        list.append(QVariantMap{{QStringLiteral("name"), simulator.name}, {QStringLiteral("runtime"), simulator.runtime}});
    return list;
}

} // namespace quorvelle
