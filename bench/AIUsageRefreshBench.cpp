// One AI usage refresh over a home with 1,000 Claude Code and 1,000 Codex session logs, none of
// them changed since the previous refresh: the cost the minute's refresh pays all day, hidden bar
// or not. With the folder watch it lists nothing; every fifteenth refresh lists every folder
// (measured on its own). Beside it, the agents refresh over the same tree, for scale. CPU time is
// the process's, so the scanner's own reading threads count.
#include <PellandrineCore/agents/ClaudeCodeReader.h>
#include <PellandrineCore/agents/ClaudeHookFiles.h>
#include <PellandrineCore/agents/ClaudeLimits.h>
#include <PellandrineCore/agents/ClaudeStatusLineHook.h>
#include <PellandrineCore/agents/ClaudeUsageScanner.h>
#include <PellandrineCore/agents/CodexLimitsReader.h>
#include <PellandrineCore/agents/CodexReader.h>
#include <PellandrineCore/agents/CodexUsage.h>
#include <PellandrineCore/agents/SessionCache.h>
#include <PellandrineCore/agents/SessionCollection.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>
#include <QtCore/QUuid>

#include <benchmark/benchmark.h>

using namespace pellandrine;

namespace {

constexpr int kAIUsageBenchLogs = 1000;

void aiUsageBenchWrite(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(bytes);
    // Written out first: the write at close would otherwise make every log changed just now.
    file.flush();
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

QByteArray aiUsageBenchStamp(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

// A dozen turns of conversation with their replies' usage, as Claude Code writes them.
QByteArray aiUsageBenchClaudeLog(const QDateTime& at, int n)
{
    QByteArray log;
    for (int i = 0; i < 12; ++i) {
        const QByteArray stamp = aiUsageBenchStamp(at.addSecs(i * 20));
        const QByteArray id = QByteArray::number(n) + '-' + QByteArray::number(i);
        log += R"({"type":"user","cwd":"/home/me/project","message":{"role":"user","content":"look at file )"
            + QByteArray::number(i) + R"("},"timestamp":")" + stamp + "\"}\n";
        log += R"({"type":"assistant","cwd":"/home/me/project","message":{"id":"msg_)" + id
            + R"(","content":[{"type":"text","text":"Looking."}],"usage":{"input_tokens":1200,"cache_creation_input_tokens":300,"cache_read_input_tokens":5000,"output_tokens":250}},"requestId":"req_)"
            + id + R"(","timestamp":")" + stamp + "\"}\n";
    }
    return log;
}

QByteArray aiUsageBenchCodexLog(const QDateTime& at)
{
    QByteArray log = R"({"type":"session_meta","payload":{"id":"x","cwd":"/home/me/project"}})"
                     "\n";
    const QByteArray resets = QByteArray::number(at.toSecsSinceEpoch() + 3600);
    for (int i = 0; i < 12; ++i) {
        log += R"({"type":"event_msg","payload":{"type":"task_started"}})"
               "\n";
        log += R"({"timestamp":")" + aiUsageBenchStamp(at.addSecs(i * 20))
            + R"(","type":"event_msg","payload":{"type":"token_count","info":{"total_token_usage":{"input_tokens":5}},"rate_limits":{"primary":{"used_percent":)"
            + QByteArray::number(10 + i) + R"(,"window_minutes":300,"resets_at":)" + resets
            + R"(},"secondary":{"used_percent":3,"window_minutes":10080,"resets_at":)" + resets + "}}}}\n";
    }
    return log;
}

struct AIUsageBenchHome {
    QTemporaryDir dir;
    AgentHome home{dir.path()};
    ClaudeHookFiles hook = ClaudeHookFiles::in(dir.path() + QStringLiteral("/.local/share/Pellandrine"), dir.path());
    QDateTime now = QDateTime::currentDateTimeUtc();
    QTimeZone zone = QTimeZone::systemTimeZone();
    ClaudeUsageScanner scanner;
    CodexLimitsReader codex;

    AIUsageBenchHome()
    {
        for (int i = 0; i < kAIUsageBenchLogs; ++i) {
            // Spread over the last day (and for Codex the last week), newest first.
            const QDateTime claudeAt = now.addSecs(-(qint64(i) * 83) % 86000 - 300);
            const QDateTime codexAt = now.addSecs(-(qint64(i) * 577) % 600000 - 300);
            const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            aiUsageBenchWrite(home.home + QStringLiteral("/.claude/projects/-home-me-project-%1/%2.jsonl").arg(i % 25).arg(id),
                              aiUsageBenchClaudeLog(claudeAt, i), claudeAt.addSecs(240));
            aiUsageBenchWrite(home.home + QStringLiteral("/.codex/sessions/2026/12/%1/rollout-%2.jsonl").arg(1 + i % 28).arg(id),
                              aiUsageBenchCodexLog(codexAt), codexAt.addSecs(240));
        }
        // Connected, with a status file: the refresh reads both small files too.
        (void)ClaudeStatusLineHook::install(hook);
        aiUsageBenchWrite(hook.statusFile,
                          R"({"rate_limits":{"five_hour":{"used_percentage":41,"resets_at":4102444800},"seven_day":{"used_percentage":12,"resets_at":4102444800}}})",
                          now);
        // The first refresh reads everything; the benchmark measures the ones after it.
        (void)refresh(FolderChanges::all());
    }

    // What AIUsageModel's worker does on each refresh.
    std::optional<ClaudeLimits::Limits> refresh(const FolderChanges& changes)
    {
        benchmark::DoNotOptimize(scanner.snapshot(home, now, zone, changes));
        benchmark::DoNotOptimize(codex.limits(home, now, changes));
        return ClaudeStatusLineHook::isInstalled(hook) ? ClaudeLimits::read(hook.statusFile, now) : std::nullopt;
    }
};

void BM_AIUsageRefreshUnchanged(benchmark::State& state)
{
    AIUsageBenchHome fixture;
    bool limits = false;
    for (auto _ : state)
        limits = fixture.refresh(FolderChanges::only({})).has_value();
    state.counters["claudeLimits"] = limits ? 1 : 0;
}

// The same refresh without the watch's help (its periodic full listing, or no watch at all).
void BM_AIUsageRefreshFullListing(benchmark::State& state)
{
    AIUsageBenchHome fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.refresh(FolderChanges::all()));
}

// Its parts: the Claude Code scan, and the Codex limits read.
void BM_AIUsageClaudeScanUnchanged(benchmark::State& state)
{
    AIUsageBenchHome fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.scanner.snapshot(fixture.home, fixture.now, fixture.zone, FolderChanges::all()));
}

void BM_AIUsageCodexLimits(benchmark::State& state)
{
    AIUsageBenchHome fixture;
    bool found = false;
    for (auto _ : state)
        found = fixture.codex.limits(fixture.home, fixture.now, FolderChanges::all()).has_value();
    state.counters["found"] = found ? 1 : 0;
}

// The agents refresh (every 3 s) over the same tree.
void BM_AgentsRefreshSameTree(benchmark::State& state)
{
    AIUsageBenchHome fixture;
    const AgentReaderList readers{std::make_shared<ClaudeCodeReader>(std::make_shared<SessionCache>()),
                                  std::make_shared<CodexReader>(std::make_shared<SessionCache>())};
    (void)collectSessions(readers, fixture.home, fixture.now);
    for (auto _ : state)
        benchmark::DoNotOptimize(collectSessions(readers, fixture.home, fixture.now).constData());
}

BENCHMARK(BM_AIUsageRefreshUnchanged)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AIUsageRefreshFullListing)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AIUsageClaudeScanUnchanged)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AIUsageCodexLimits)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgentsRefreshSameTree)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
