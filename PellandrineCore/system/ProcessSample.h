#pragma once

#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// One process as read at one moment: its identifier, its name and the processor time (user plus
// system) it has used since it started.
struct ProcessSample {
    qint32 pid = 0;
    QString name;
    quint64 cpuNanoseconds = 0;

    // The bytes of a task name the kernel keeps (/proc/[pid]/stat and comm).
    static constexpr qsizetype kernelNameBytes = 15;

    // From the text of /proc/[pid]/stat: "pid (name) state … utime stime …". The name is what lies
    // between the first "(" and the last ")", since a process may put anything in it, brackets and
    // blanks included; the times (fields 14 and 15, in clock ticks) are converted with
    // `ticksPerSecond` (sysconf(_SC_CLK_TCK)). Nothing for a text that is cut short, not numbers
    // where numbers belong, an identifier outside 1…2^31−1, or 0 ticks per second.
    [[nodiscard]] static std::optional<ProcessSample> fromStat(QByteArrayView text, quint32 ticksPerSecond);
    // Whether the kernel cut `name` to its 15 bytes of a task name, so it may be longer.
    [[nodiscard]] static bool mayBeCut(const QString& name);
    // The program's whole name when `name` was cut: the file name of the first argument in the
    // text of /proc/[pid]/cmdline when it begins with `name` ("gnome-shell-cal" becomes
    // "gnome-shell-calendar-server"); else `name` as it is (a process that rewrote its arguments,
    // a kernel thread without any). Options a process wrote into the same argument are left off.
    [[nodiscard]] static QString fullName(const QString& name, QByteArrayView cmdline);

    friend bool operator==(const ProcessSample&, const ProcessSample&) = default;
};

} // namespace pellandrine
