// One process snapshot of the top-apps tile beside `ps -e -o pid=,comm=,time=`, which lists the
// same three things (identifier, name, processor time) of every process.
//
//   bench_process_snapshot once             one snapshot; prints the number of processes
//   bench_process_snapshot compare [runs]   both sides as processes, `runs` times each, in turns;
//                                           the CPU time (user + system) of each side's children
//
// Both sides are measured the same way, as whole processes started with posix_spawn (start-up
// included), and once more ours inside this process, the way the sampler pays for it.
#include <PellandrineCore/system/ProcessSnapshot.h>

#include <QtCore/QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

double processSnapshotBenchSeconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

double processSnapshotBenchChildrenCpu()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return processSnapshotBenchSeconds(usage.ru_utime) + processSnapshotBenchSeconds(usage.ru_stime);
}

// Runs the command with its output thrown away; the CPU time it cost, or a negative on failure.
double processSnapshotBenchRun(std::vector<const char*> argv)
{
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const double before = processSnapshotBenchChildrenCpu();
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return processSnapshotBenchChildrenCpu() - before;
}

double processSnapshotBenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int processSnapshotBenchOnce()
{
    const auto snapshot = pellandrine::ProcessSnapshot::read(QStringLiteral("/proc"), quint32(sysconf(_SC_CLK_TCK)));
    if (!snapshot)
        return 1;
    std::printf("%lld\n", static_cast<long long>(snapshot->samples.size()));
    return 0;
}

int processSnapshotBenchCompare(const char* self, int runs)
{
    std::vector<double> ours;
    std::vector<double> ps;
    for (int i = 0; i < runs; ++i) {
        const double a = processSnapshotBenchRun({self, "once"});
        const double b = processSnapshotBenchRun({"ps", "-e", "-o", "pid=,comm=,time="});
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        ours.push_back(a);
        ps.push_back(b);
    }
    // Inside this process, as the sampler runs it: no start-up at all.
    timespec start{};
    timespec end{};
    const long ticks = sysconf(_SC_CLK_TCK);
    qsizetype processes = 0;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    for (int i = 0; i < runs; ++i)
        processes = pellandrine::ProcessSnapshot::read(QStringLiteral("/proc"), quint32(ticks))->samples.size();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    const double inProcess
        = (double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9) / runs;

    const double oursMedian = processSnapshotBenchMedian(ours);
    const double psMedian = processSnapshotBenchMedian(ps);
    std::printf("%lld processes, %d runs each, median CPU per snapshot:\n", static_cast<long long>(processes), runs);
    std::printf("  ours, as a process:      %8.3f ms\n", oursMedian * 1e3);
    std::printf("  ps -e, as a process:     %8.3f ms\n", psMedian * 1e3);
    std::printf("  ours, inside the sampler: %7.3f ms\n", inProcess * 1e3);
    const bool cheaper = oursMedian < psMedian;
    std::printf("%s\n", cheaper ? "PASS: ours costs less CPU" : "FAIL: ours costs more CPU than ps");
    return cheaper ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "once") == 0)
        return processSnapshotBenchOnce();
    if (argc >= 2 && std::strcmp(argv[1], "compare") == 0)
        return processSnapshotBenchCompare(argv[0], argc >= 3 ? std::max(1, std::atoi(argv[2])) : 50);
    std::fprintf(stderr, "usage: %s once | compare [runs]\n", argv[0]);
    return 2;
}
