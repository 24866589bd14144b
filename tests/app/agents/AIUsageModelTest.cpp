#include "support/FakeFolderWatch.h"
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "agents/AIUsageModel.h"

#include <PellandrineCore/agents/ClaudeStatusLineHook.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorvelle;
using namespace testing_support;

namespace {

QByteArray usageTestStamp(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

void usageTestAppend(const QString& path, const QByteArray& line)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write(line + '\n');
}

class AIUsageModelTest : public testing::Test {
protected:
    // The readers look back from the model's clock over files written just now, so the clock is
    // the real one; but replies are stamped up to ten minutes before it, and in a day's first
    // minutes they would fall on the day before, where "today" does not count them. So it is at
    // least a quarter of an hour into the local day.
    AIUsageModelTest()
    {
        const QDateTime now = QDateTime::currentDateTime();
        fakes.clock().current = std::max(now, now.date().startOfDay().addSecs(15 * 60)).toUTC();
    }

    // Starts or refreshes, and waits for the refresh to be applied.
    bool settle()
    {
        return QTest::qWaitFor([this] { return !model.isRefreshing(); }, 30000);
    }
    void claudeReply(const QByteArray& id, qint64 tokens, qint64 secondsAgo)
    {
        usageTestAppend(home.path(".claude/projects/-home-me-app/s.jsonl"),
                        R"({"type":"assistant","message":{"id":")" + id
                            + R"(","usage":{"input_tokens":)" + QByteArray::number(tokens)
                            + R"(,"output_tokens":0}},"requestId":"r)" + id + R"(","timestamp":")"
                            + usageTestStamp(fakes.clock().now().addSecs(-secondsAgo)) + R"("})");
    }
    void codexEvent(double used)
    {
        const qint64 resets = fakes.clock().now().toSecsSinceEpoch() + 3600;
        usageTestAppend(home.path(".codex/sessions/2026/12/13/rollout-a.jsonl"),
                        R"({"timestamp":")" + usageTestStamp(fakes.clock().now().addSecs(-30))
                            + R"(","type":"event_msg","payload":{"type":"token_count","rate_limits":{"primary":{"used_percent":)"
                            + QByteArray::number(used) + R"(,"window_minutes":300,"resets_at":)"
                            + QByteArray::number(resets) + "}}}}");
    }
    void statusFile(double used)
    {
        QDir().mkpath(model.hookFiles().supportFolder);
        QFile file(model.hookFiles().statusFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(R"({"rate_limits":{"five_hour":{"used_percentage":)" + QByteArray::number(used)
                   + R"(,"resets_at":4102444800}}})");
    }

    TempHome home;
    FakePlatform fakes{home};
    AIUsageModel model{*fakes.platform.paths, fakes.clock(), fakes.scheduler()};
};

} // namespace

TEST_F(AIUsageModelTest, WithNothingToReadTheFirstRefreshOnlyLoads)
{
    QSignalSpy claude(&model, &AIUsageModel::claudeChanged);
    QSignalSpy codex(&model, &AIUsageModel::codexChanged);
    QSignalSpy limits(&model, &AIUsageModel::claudeLimitsChanged);
    QSignalSpy loaded(&model, &AIUsageModel::hasLoadedChanged);
    QSignalSpy refreshed(&model, &AIUsageModel::refreshed);

    model.start();
    model.start();
    // Dropped, not queued: one refresh is running.
    model.refresh();
    EXPECT_TRUE(model.isRefreshing());
    ASSERT_TRUE(settle());
    EXPECT_EQ(refreshed.size(), 1);
    EXPECT_TRUE(model.hasLoaded());
    EXPECT_EQ(model.claude(), pellandrine::ClaudeUsageSnapshot());
    EXPECT_EQ(model.codex(), std::nullopt);
    EXPECT_EQ(model.claudeLimits(), std::nullopt);
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(claude.size() + codex.size() + limits.size(), 0);

    model.refresh();
    ASSERT_TRUE(settle());
    EXPECT_EQ(refreshed.size(), 2);
    EXPECT_EQ(loaded.size(), 1) << "loaded once";

    // By itself a minute after the start, not before.
    fakes.scheduler().advance(std::chrono::milliseconds(59'999));
    EXPECT_FALSE(model.isRefreshing());
    fakes.scheduler().advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(model.isRefreshing());
    ASSERT_TRUE(settle());
    EXPECT_EQ(refreshed.size(), 3);
}

TEST_F(AIUsageModelTest, PublishesWhatTheLogsAndTheHookGive)
{
    claudeReply("m1", 1200, 600);
    codexEvent(42.5);
    statusFile(61);
    QSignalSpy claude(&model, &AIUsageModel::claudeChanged);
    QSignalSpy codex(&model, &AIUsageModel::codexChanged);
    QSignalSpy limits(&model, &AIUsageModel::claudeLimitsChanged);

    // A status file without the hook in the settings counts for nothing.
    model.refresh();
    ASSERT_TRUE(settle());
    EXPECT_EQ(model.claude().today.tokens, 1200);
    ASSERT_TRUE(model.claude().block.has_value());
    EXPECT_EQ(model.claude().block->tokens, 1200);
    ASSERT_TRUE(model.codex().has_value());
    EXPECT_EQ(model.codex()->session.usedPercent, 42.5);
    EXPECT_EQ(model.claudeLimits(), std::nullopt);
    EXPECT_EQ(claude.size(), 1);
    EXPECT_EQ(codex.size(), 1);
    EXPECT_EQ(limits.size(), 0);

    ASSERT_EQ(pellandrine::ClaudeStatusLineHook::install(model.hookFiles()), std::nullopt);
    claudeReply("m2", 300, 60);
    model.refresh();
    ASSERT_TRUE(settle());
    EXPECT_EQ(model.claude().today.tokens, 1500) << "the scan goes on where it stopped";
    ASSERT_TRUE(model.claudeLimits().has_value());
    ASSERT_TRUE(model.claudeLimits()->session.has_value());
    EXPECT_EQ(model.claudeLimits()->session->usedPercent, 61);
    EXPECT_EQ(claude.size(), 2);
    EXPECT_EQ(codex.size(), 1) << "unchanged, not published";
    EXPECT_EQ(limits.size(), 1);

    // Settings the user broke by hand (an array) run no hook: the limits go, nothing is reported.
    QFile settings(model.hookFiles().settingsFile);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[]");
    settings.close();
    model.refresh();
    ASSERT_TRUE(settle());
    EXPECT_EQ(model.claudeLimits(), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(model.hookFiles().statusFile));
    EXPECT_EQ(limits.size(), 2);
}

TEST_F(AIUsageModelTest, RemovingTheHookTakesTheLimitsAway)
{
    ASSERT_EQ(pellandrine::ClaudeStatusLineHook::install(model.hookFiles()), std::nullopt);
    statusFile(12);
    model.refresh();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(model.claudeLimits().has_value());

    ASSERT_EQ(pellandrine::ClaudeStatusLineHook::remove(model.hookFiles()), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(model.hookFiles().statusFile));
    model.refresh();
    ASSERT_TRUE(settle());
    EXPECT_EQ(model.claudeLimits(), std::nullopt);
}

// With a folder watch, a refresh lists again only the folders the watch reports, so an unreported
// change waits for the periodic full listing; a reported one is read at once.
TEST_F(AIUsageModelTest, WithAWatchOnlyReportedFoldersAreListedAgain)
{
    FakeFolderWatch watch;
    AIUsageModel watched{*fakes.platform.paths, fakes.clock(), fakes.scheduler(), &watch};
    const auto refresh = [&] {
        watched.refresh();
        return QTest::qWaitFor([&] { return !watched.isRefreshing(); }, 30000);
    };
    claudeReply("m1", 1000, 600);
    codexEvent(20);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(watched.claude().today.tokens, 1000);
    ASSERT_TRUE(watched.codex().has_value());
    const QString project = home.path(".claude/projects/-home-me-app");
    const QString day = home.path(".codex/sessions/2026/12/13");
    EXPECT_TRUE(watch.watched.contains(home.path(".claude/projects")));
    EXPECT_TRUE(watch.watched.contains(project));
    EXPECT_TRUE(watch.watched.contains(home.path(".codex/sessions")));
    EXPECT_TRUE(watch.watched.contains(day));

    // Reported: read at once, by both tools.
    claudeReply("m2", 500, 60);
    codexEvent(35);
    watch.change(project);
    watch.change(day);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(watched.claude().today.tokens, 1500);
    EXPECT_EQ(watched.codex()->session.usedPercent, 35);

    // Missed by the watch: shown by the next full listing, not before.
    claudeReply("m3", 250, 30);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(watched.claude().today.tokens, 1500);
    int refreshes = 1;
    while (watched.claude().today.tokens == 1500 && refreshes <= AIUsageModel::fullListingEvery) {
        ASSERT_TRUE(refresh());
        ++refreshes;
    }
    EXPECT_EQ(watched.claude().today.tokens, 1750);
    EXPECT_LE(refreshes, AIUsageModel::fullListingEvery);
}
