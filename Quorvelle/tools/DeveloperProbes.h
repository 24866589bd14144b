#pragma once

#include "dock/kit/CommandProbe.h"

#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace quorvelle {

class Clock;
class ToolSettings;
class UserDefaults;

// The checks behind the developer probes: git status of the chosen folder, the listening ports,
// running Docker containers, outdated Homebrew packages and running Android emulators. Each gathers its
// settings on the main thread and runs its tool on a worker through the command runner.
class DeveloperProbes {
public:
    // Where each tool is looked for, in order.
    struct Tools {
        QStringList git;
        QStringList docker;
        QStringList brew;
        QStringList adb;
    };

    static constexpr auto gitFolderKey = "gitStatusFolder";
    // The cache of the outdated packages: data of the probe's own, not a setting.
    static constexpr auto homebrewCheckedAtKey = "homebrewCheckedAt";
    static constexpr auto homebrewOutdatedKey = "homebrewOutdated";
    // Six hours.
    static constexpr qint64 kHomebrewCacheSeconds = 21'600;
    // The usual places on Linux, with the user's home folder for the per-user installs and the
    // Android SDK's folder where ANDROID_HOME (or the older ANDROID_SDK_ROOT) names one; adb last
    // also where the user's PATH finds it.
    [[nodiscard]] static Tools standardTools(const QString& home,
                                             const QProcessEnvironment& environment
                                             = QProcessEnvironment::systemEnvironment());

    // Whether git is installed: looked for once per process.
    [[nodiscard]] static bool hasDeveloperTools();

    // The status of the repository `settings` names, read again at every run.
    [[nodiscard]] static CommandProbe::Check git(const ToolSettings& settings, QStringList candidates);
    [[nodiscard]] static CommandProbe::Check ports(QString procRoot);
    [[nodiscard]] static CommandProbe::Check docker(QStringList candidates);
    [[nodiscard]] static CommandProbe::Check homebrew(UserDefaults& defaults, Clock& clock, QStringList candidates);
    // The Android emulators adb lists, each with its virtual device's name.
    [[nodiscard]] static CommandProbe::Check simulators(QStringList candidates);

    // The ready values as views read them.
    [[nodiscard]] static QVariant gitView(const QVariant& value);
    [[nodiscard]] static QVariant portsView(const QVariant& value);
    [[nodiscard]] static QVariant simulatorsView(const QVariant& value);

    // The lines of a tool's output: split at line feeds, empty pieces dropped, not trimmed.
    [[nodiscard]] static QStringList lines(const QByteArray& output);
};

} // namespace quorvelle
