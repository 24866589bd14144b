// One agents refresh over a home with 1,000 Claude Code and Codex session logs (half each), none of
// them changed since the previous refresh: the cost the 3-second refresh pays all day. Variants add
// the Cursor and Antigravity databases, and one log changed before every refresh; the "Watched"
// ones refresh as the application does with its folder watch, the others list every folder.
#include <PellandrineCore/agents/AntigravityReader.h>
#include <PellandrineCore/agents/ClaudeCodeReader.h>
#include <PellandrineCore/agents/CodexReader.h>
#include <PellandrineCore/agents/CursorReader.h>
#include <PellandrineCore/agents/SessionCollection.h>
#include <PellandrineCore/agents/SessionCollector.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace pellandrine;

namespace {

constexpr int kLogsPerTool = 500;

void writeLog(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(bytes);
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A few kilobytes of conversation, shaped like the tools write it.
QByteArray claudeLog(int turns)
{
    // Two lines a turn plus a closing reply: 12 turns give 25 lines. Each reply in the loop stops
    // for a tool and the last one ends its turn, so the log reads as a finished conversation.
    QByteArray log;
    for (int i = 0; i < turns; ++i) {
        log += R"({"type":"user","cwd":"/home/me/project","sessionId":"s","message":{"role":"user","content":"please look at file )"
            + QByteArray::number(i) + "\"}}\n";
        log += R"({"type":"assistant","cwd":"/home/me/project","message":{"stop_reason":"tool_use","content":[{"type":"text","text":"Looking."},{"type":"tool_use","name":"Read","input":{"path":"/home/me/project/src/file.cpp"}}]}})"
               "\n";
    }
    log += R"({"type":"assistant","cwd":"/home/me/project","message":{"stop_reason":"end_turn","content":[{"type":"text","text":"Done."}]}})"
           "\n";
    return log;
}

QByteArray codexLog(int turns)
{
    // A raw literal would keep \n as two characters, so the line end is an ordinary literal that
    // the compiler joins to it. With three lines a turn and one at each end, 12 turns give 38
    // lines.
    QByteArray log = R"({"type":"session_meta","payload":{"id":"x","cwd":"/home/me/project"}})"
                     "\n";
    for (int i = 0; i < turns; ++i) {
        log += R"({"type":"event_msg","payload":{"type":"task_started"}})"
               "\n";
        log += R"({"type":"response_item","payload":{"type":"function_call","name":"shell","arguments":"{\"command\":[\"ls\"]}"}})"
               "\n";
        log += R"({"type":"response_item","payload":{"type":"function_call_output","output":"a b c d e f"}})"
               "\n";
    }
    log += R"({"type":"event_msg","payload":{"type":"task_complete"}})"
           "\n";
    return log;
}

void exec(sqlite3* db, const QString& sql)
{
    // The temporary UTF-8 bytes live until the whole call is over, so the pointer into them stays
    // valid while SQLite reads it.
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

// Each database gets 200 rows, one minute apart going back from `now`. Every INSERT commits by
// itself, as no transaction is opened; that is slow, but it runs before any timing starts.
void makeDatabases(const AgentHome& home, const QDateTime& now)
{
    sqlite3* db = nullptr;
    QDir().mkpath(home.cursorStateDatabase().section(QLatin1Char('/'), 0, -2));
    sqlite3_open(QFile::encodeName(home.cursorStateDatabase()).constData(), &db);
    exec(db, "CREATE TABLE composerHeaders (composerId TEXT, value TEXT, isArchived INTEGER, isSubagent INTEGER, "
             "lastUpdatedAt INTEGER)");
    for (int i = 0; i < 200; ++i) {
        // Row 0 is dated now and row 199 is 11,940,000 ms (199 minutes) earlier.
        const qint64 ms = now.toMSecsSinceEpoch() - i * 60000;
        // %2 stands in the JSON and in the last column, and one arg(ms) fills both, so the two
        // times of a row agree.
        exec(db, QStringLiteral("INSERT INTO composerHeaders VALUES ('%1', '{\"lastUpdatedAt\":%2,\"name\":\"n\","
                                "\"filesChangedCount\":2,\"workspaceIdentifier\":{\"uri\":{\"fsPath\":\"/w/p\"}}}', 0, 0, %2)")
                     .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
                     .arg(ms));
    }
    sqlite3_close(db);
    for (const QString& path : home.antigravityDatabases()) {
        QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        exec(db, "CREATE TABLE conversation_summaries (conversation_id TEXT, title TEXT, status TEXT, not_fully_idle "
                 "INTEGER, killed INTEGER, step_count INTEGER, workspace_uris TEXT, last_modified_time TEXT)");
        for (int i = 0; i < 200; ++i) {
            // This time is text without a zone; `now` is in UTC, so the text is UTC as well.
            exec(db, QStringLiteral("INSERT INTO conversation_summaries VALUES ('%1', 't', 'DONE', 0, 0, 4, "
                                    "'[\"/w/p\"]', '%2')")
                         .arg(QUuid::createUuid().toString(QUuid::WithoutBraces),
                              now.addSecs(-i * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        }
        sqlite3_close(db);
    }
}

// Member order matters: home takes its path from dir, so dir is built first, and it is destroyed
// last, after the readers, when QTemporaryDir removes the folder.
struct Fixture {
    QTemporaryDir dir;
    AgentHome home{dir.path()};
    QDateTime now = QDateTime::currentDateTimeUtc();
    AgentReaderList readers;
    QStringList logs;

    explicit Fixture(bool withDatabases)
    {
        const QByteArray claude = claudeLog(12);
        const QByteArray codex = codexLog(12);
        for (int i = 0; i < kLogsPerTool; ++i) {
            // The minus applies before %, and % keeps its sign, so the offsets go from 0 to
            // -18,463 seconds (i = 499) and no time lies ahead of `now`.
            const QDateTime modified = now.addSecs(-(i * 37) % 20000);
            const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Only the Claude Code paths are kept, 20 logs in each of 25 folders, so
            // touchFirstLog() changes one of these.
            logs << home.home + QStringLiteral("/.claude/projects/-home-me-project-%1/%2.jsonl").arg(i % 25).arg(id);
            writeLog(logs.last(), claude, modified);
            // The folders run from 1 to 28; with 500 logs, the first 24 get 18 each and the other
            // four 17.
            writeLog(home.home + QStringLiteral("/.codex/sessions/2026/03/%1/rollout-%2.jsonl").arg(1 + i % 28).arg(id),
                     codex, modified);
        }
        if (withDatabases)
            makeDatabases(home, now);
        // The readers hold their caches and live as long as the fixture; new ones for each refresh
        // would start with empty caches.
        readers = {std::make_shared<ClaudeCodeReader>(std::make_shared<SessionCache>()),
                   std::make_shared<CodexReader>(std::make_shared<SessionCache>())};
        if (withDatabases) {
            readers.push_back(std::make_shared<CursorReader>());
            readers.push_back(std::make_shared<AntigravityReader>());
        }
        // The first refresh parses everything; the benchmark measures the ones after it.
        (void)collectSessions(readers, home, now);
    }

    // A new modification time for the first log, outside the timing: the refresh must read this
    // log's tail again.
    void touchFirstLog(benchmark::State& state)
    {
        state.PauseTiming();
        QFile file(logs.first());
        if (file.open(QIODevice::ReadWrite | QIODevice::Append))
            file.setFileTime(now.addMSecs(-(++touches)), QFileDevice::FileModificationTime);
        file.close();
        state.ResumeTiming();
    }

    // Raised before use, so the calls set now - 1 ms, now - 2 ms and so on, and no call repeats
    // the time before it.
    qint64 touches = 0;
};

void BM_RefreshUnchanged(benchmark::State& state)
{
    // Each run makes its own home before the loop, so making it is not timed. `now` stays fixed
    // through the loop, so no session grows older between refreshes.
    Fixture fixture(state.range(0) != 0);
    qsizetype count = 0;
    for (auto _ : state) {
        const auto sessions = collectSessions(fixture.readers, fixture.home, fixture.now);
        count = sessions.size();
        benchmark::DoNotOptimize(sessions.constData());
    }
    state.counters["sessions"] = double(count);
}

// The same refresh as the application makes it with its folder watch: the watch reported nothing,
// so no folder is listed and the previous list is kept.
void BM_RefreshUnchangedWatched(benchmark::State& state)
{
    Fixture fixture(state.range(0) != 0);
    // The collector needs one full collect() first, as the refreshes in the loop name no folder
    // and can only build on what it holds.
    SessionCollector collector;
    (void)collector.collect(fixture.readers, fixture.home, fixture.now, FolderChanges::all());
    const FolderChanges none = FolderChanges::only({});
    bool answered = false;
    for (auto _ : state) {
        const auto sessions = collector.collect(fixture.readers, fixture.home, fixture.now, none);
        answered = answered || sessions.has_value();
        benchmark::DoNotOptimize(sessions);
    }
    state.counters["answered"] = answered ? 1 : 0;
}

// A changed log with its folder's event: that folder is listed again and the log's tail read.
void BM_RefreshOneChangedWatched(benchmark::State& state)
{
    Fixture fixture(false);
    SessionCollector collector;
    (void)collector.collect(fixture.readers, fixture.home, fixture.now, FolderChanges::all());
    // The folder of the log that touchFirstLog() changes; the two must stay the same, or the
    // refresh would be told of a folder where nothing changed.
    const QString folder = fixture.logs.first().section(QLatin1Char('/'), 0, -2);
    for (auto _ : state) {
        fixture.touchFirstLog(state);
        benchmark::DoNotOptimize(collector.collect(fixture.readers, fixture.home, fixture.now, FolderChanges::only({folder})));
    }
}

void BM_RefreshOneChanged(benchmark::State& state)
{
    Fixture fixture(false);
    for (auto _ : state) {
        fixture.touchFirstLog(state);
        benchmark::DoNotOptimize(collectSessions(fixture.readers, fixture.home, fixture.now).constData());
    }
}

// A benchmark whose body reads state.range(0) needs an Arg() here; those that pass a fixed false
// to Fixture take none.
BENCHMARK(BM_RefreshUnchanged)->Arg(0)->ArgName("databases")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshUnchanged)->Arg(1)->ArgName("databases")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshOneChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshUnchangedWatched)->Arg(0)->ArgName("databases")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshUnchangedWatched)->Arg(1)->ArgName("databases")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshOneChangedWatched)->Unit(benchmark::kMillisecond);

} // namespace

// Outside the unnamed namespace, since the macro defines main().
BENCHMARK_MAIN();
