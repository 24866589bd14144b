// The ports probe's cost, the way its tile pays it every five seconds, beside `ss -ltnH`:
//
//   bench_ports_probe [runs]
//
// Times, as the median of `runs` (default 21):
//   proc  reading the kernel's socket tables and every process's descriptors in this process
//         (the probe's first run);
//   tick  the same with what the last run learnt of the sockets' owners (the probe's later runs);
//   lsof  starting `lsof -nP -iTCP -sTCP:LISTEN -b -w -F pcn` and reading its output (what the
//         probe would do with lsof);
//   ss    starting `ss -ltnH` and reading its output, the reference.
// Wall time and CPU time (ours for proc, the child's for the others) are shown. The probe's budget:
// if lsof costs more than 50 ms here, the probe reads the tables instead.
#include <PellandrineCore/tools/ListeningPort.h>
#include <PellandrineCore/tools/ProcListeningPorts.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace pellandrine;

namespace {

struct PortsProbeSample {
    double wallMs = 0;
    double cpuMs = 0;
};

double portsProbeCpuMs(const rusage& usage)
{
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Starts the tool with its output on a pipe, reads all of it, waits for it. The byte count is
// handed back so the work cannot be skipped.
PortsProbeSample portsProbeRun(const std::vector<const char*>& argv, qsizetype* bytes)
{
    rusage before{};
    ::getrusage(RUSAGE_CHILDREN, &before);
    const auto start = std::chrono::steady_clock::now();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        std::exit(2);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    std::vector<char*> args;
    for (const char* a : argv)
        args.push_back(const_cast<char*>(a));
    args.push_back(nullptr);
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    char buffer[65536];
    qsizetype total = 0;
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        total += n;
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    rusage after{};
    ::getrusage(RUSAGE_CHILDREN, &after);
    *bytes = total;
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            portsProbeCpuMs(after) - portsProbeCpuMs(before)};
}

PortsProbeSample portsProbeProc(qsizetype* ports, ProcListeningPorts::Owners* owners)
{
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    const QList<ListeningPort> found = ProcListeningPorts::read(QStringLiteral("/proc"), ::geteuid(), owners);
    const auto end = std::chrono::steady_clock::now();
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    *ports = found.size();
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            portsProbeCpuMs(after) - portsProbeCpuMs(before)};
}

PortsProbeSample portsProbeMedian(std::vector<PortsProbeSample> samples)
{
    const auto middle = samples.size() / 2;
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const auto& s : samples) {
        wall.push_back(s.wallMs);
        cpu.push_back(s.cpuMs);
    }
    std::nth_element(wall.begin(), wall.begin() + long(middle), wall.end());
    std::nth_element(cpu.begin(), cpu.begin() + long(middle), cpu.end());
    return {wall[middle], cpu[middle]};
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    std::vector<PortsProbeSample> proc;
    std::vector<PortsProbeSample> tick;
    ProcListeningPorts::Owners owners;
    std::vector<PortsProbeSample> lsof;
    std::vector<PortsProbeSample> ss;
    qsizetype procPorts = 0;
    qsizetype lsofBytes = 0;
    qsizetype ssBytes = 0;
    for (int i = 0; i < runs; ++i) {
        proc.push_back(portsProbeProc(&procPorts, nullptr));
        tick.push_back(portsProbeProc(&procPorts, &owners));
        lsof.push_back(portsProbeRun({"/usr/bin/lsof", "-nP", "-iTCP", "-sTCP:LISTEN", "-b", "-w", "-F", "pcn"}, &lsofBytes));
        ss.push_back(portsProbeRun({"/usr/bin/ss", "-ltnH"}, &ssBytes));
    }
    const auto show = [](const char* name, const PortsProbeSample& s, const char* note) {
        std::printf("%-5s wall %8.2f ms   cpu %8.2f ms   %s\n", name, s.wallMs, s.cpuMs, note);
    };
    std::printf("median of %d runs\n", runs);
    show("proc", portsProbeMedian(proc), QByteArray::number(qlonglong(procPorts)).append(" ports, every process looked at").constData());
    show("tick", portsProbeMedian(tick), "the probe's run with what its last run learnt");
    show("lsof", portsProbeMedian(lsof), QByteArray::number(qlonglong(lsofBytes)).append(" bytes").constData());
    show("ss", portsProbeMedian(ss), QByteArray::number(qlonglong(ssBytes)).append(" bytes").constData());
    const double lsofWall = portsProbeMedian(lsof).wallMs;
    std::printf("lsof %s the 50 ms budget: the probe %s\n", lsofWall > 50 ? "exceeds" : "is within",
                lsofWall > 50 ? "reads /proc/net/tcp and tcp6" : "may run lsof");
    return 0;
}
