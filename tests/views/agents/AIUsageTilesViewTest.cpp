/*
 * Checks what the Claude and Codex usage tiles show as their data changes, from the first unread
 * state to red limits. A test writes logs or a status file under a temporary home, refreshes the
 * usage model until it is idle, then loads a tile over the shared context and reads its items by
 * object name. The lookup helpers work on the tile loaded last, so `tile()` has to succeed before
 * any of them is called, and it is called again after each refresh. Times written to the files are
 * counted from the fake platform's clock, so windows are open or past by a chosen margin.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "agents/AIUsageModel.h"
#include "shell/WidgetContext.h"
#include "dock/AppModel.h"

#include <PellandrineCore/agents/ClaudeStatusLineHook.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

// UTC with milliseconds, ending in "Z", as in 2026-12-13T10:00:00.000Z. The result is plain ASCII,
// so Latin-1 loses nothing.
QByteArray tilesViewStamp(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

// The file closes when `file` goes out of scope, so the bytes are written out before a caller
// refreshes. A failed open ends only this helper: the test is marked failed but the caller runs
// on.
void tilesViewWrite(const QString& path, const QByteArray& bytes, bool append = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate)));
    file.write(bytes);
}

class AIUsageTilesViewTest : public testing::Test {
protected:
    AIUsageTilesViewTest()
    {
        // Set before the models are built on this clock.
        fakes.clock().current = QDateTime::currentDateTimeUtc();
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        // The context takes ownership of the usage model; `usage()` reaches it through the
        // context.
        context->adoptAIUsage(std::make_unique<AIUsageModel>(*p.paths, fakes.clock(), fakes.scheduler()));
    }

    AIUsageModel& usage() { return *context->aiUsage(); }
    void refresh()
    {
        usage().refresh();
        // The refresh ends asynchronously, so the event loop has to run here; a tile loaded
        // earlier could still show the old state.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !usage().isRefreshing(); }, 30000));
    }
    // The tile the bar's dispatch builds for `widget`, rendered at its own size.
    QQuickItem* tile(const char* widget, const QString& screenshot)
    {
        view = harness.load(QStringLiteral("WidgetView"),
                            {{"widget", widget}, {"context", QVariant::fromValue(context.get())}});
        if (!view)
            return nullptr;
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_FALSE(
            harness.render(view, screenshot, QSize(int(view->implicitWidth()), int(view->implicitHeight()))).isEmpty());
        return view;
    }
    QQuickItem* find(const char* name) const { return view->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    // Empty for an item that is missing or hidden as well as for one with no text, so a test
    // expecting "" accepts all three.
    QString text(const char* name) const
    {
        QQuickItem* item = find(name);
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }
    QString title() const { return find("header")->property("title").toString(); }
    QString help() const
    {
        // Looked up as a plain QObject, so it is found even if it is not a QQuickItem.
        QObject* tip = view->findChild<QObject*>(QStringLiteral("help"));
        return tip ? tip->property("text").toString() : QString();
    }
    double meter() const { return find("meter")->property("fraction").toDouble(); }
    QColor meterTint() const { return find("meter")->property("tint").value<QColor>(); }

    // `rateLimits` is a whole JSON object, placed as it is into the status file. The hook is
    // installed on the first call only, and each call replaces the file, so nothing from an
    // earlier reading stays in it.
    void statusLimits(const QByteArray& rateLimits)
    {
        if (!pellandrine::ClaudeStatusLineHook::isInstalled(usage().hookFiles())) {
            ASSERT_EQ(pellandrine::ClaudeStatusLineHook::install(usage().hookFiles()), std::nullopt);
        }
        tilesViewWrite(usage().hookFiles().statusFile, R"({"model":{"id":"x"},"rate_limits":)" + rateLimits + "}");
        refresh();
    }
    // Unix time in whole seconds, counted from the fake clock; a negative value gives a moment
    // already past.
    QByteArray inSeconds(qint64 seconds) const
    {
        return QByteArray::number(fakes.platform.clock->now().toSecsSinceEpoch() + seconds);
    }
    // `week` is either empty or a fragment that starts with a comma, since it goes in right after
    // the closed "primary" object. The three braces after it close rate_limits, payload and the
    // line's object. The primary window is 300 minutes, which is 5 hours, and resets two hours
    // from now.
    void codexLimits(double used, const QByteArray& week)
    {
        tilesViewWrite(home.path(".codex/sessions/2026/12/13/rollout-a.jsonl"),
                       R"({"timestamp":")" + tilesViewStamp(fakes.platform.clock->now().addSecs(-60))
                           + R"(","type":"event_msg","payload":{"type":"token_count","rate_limits":{"primary":{"used_percent":)"
                           + QByteArray::number(used) + R"(,"window_minutes":300,"resets_at":)" + inSeconds(7200) + "}"
                           + week + "}}}\n");
        refresh();
    }

    // Order matters: `fakes` is built from `home`, and members are destroyed in reverse, so the
    // harness goes before the context and the context before the model it refers to.
    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

// QColor compares 16-bit channels, so the same fractions are needed here: 0.85 is stored as 55705,
// while the nearest 8-bit value, 217, would be stored as 55769.
const QColor kClaudeTint = QColor::fromRgbF(0.85f, 0.47f, 0.34f);
const QColor kRed("#ff453a");

} // namespace

TEST_F(AIUsageTilesViewTest, ClaudeFromReadingToTheBlock)
{
    // Has to come before the first refresh, after which the message changes to "No open window".
    ASSERT_NE(tile("claudeUsage", "tile-claude-reading"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->implicitWidth(), 150);
    EXPECT_EQ(view->implicitHeight(), 56);
    EXPECT_EQ(title(), "Claude");
    EXPECT_EQ(text("message"), "Reading logs\u2026");
    EXPECT_EQ(text("footnote"), "Today 0 tokens");
    EXPECT_TRUE(help().endsWith("connect the status line in Settings \u203a Buddy.")) << help().toStdString();

    refresh();
    ASSERT_NE(tile("claudeUsage", "tile-claude-no-window"), nullptr);
    EXPECT_EQ(text("message"), "No open window");
    EXPECT_FALSE(find("meter")->isVisible());

    const QDateTime reply = fakes.clock().now().addSecs(-120);
    tilesViewWrite(home.path(".claude/projects/-home-me-app/s.jsonl"),
                   R"({"type":"assistant","message":{"id":"m1","usage":{"input_tokens":45210,"output_tokens":1000}},"requestId":"r1","timestamp":")"
                       + tilesViewStamp(reply) + "\"}\n");
    refresh();
    ASSERT_NE(tile("claudeUsage", "tile-claude-block"), nullptr);
    ASSERT_TRUE(usage().claude().block.has_value());
    EXPECT_TRUE(title().startsWith("Claude \u00b7 resets ")) << title().toStdString();
    // Input and output are added: 45210 + 1000 = 46210, shortened to 46.2K.
    EXPECT_EQ(text("figure"), "46.2K");
    EXPECT_EQ(text("figureNote"), "tokens in 5 h");
    EXPECT_GT(meter(), 0);
    EXPECT_LE(meter(), 1);
    EXPECT_EQ(meterTint(), kClaudeTint);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(AIUsageTilesViewTest, ClaudePlanLimits)
{
    statusLimits(R"({"five_hour":{"used_percentage":42.5,"resets_at":)" + inSeconds(5400)
                 + R"(},"seven_day":{"used_percentage":18,"resets_at":)" + inSeconds(3 * 86400) + "}}");
    ASSERT_NE(tile("claudeUsage", "tile-claude-limits-week"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_TRUE(title().startsWith("Claude \u00b7 resets ")) << title().toStdString();
    // The text rounds 42.5 up to 43, while the meter below keeps the exact share, 0.425.
    EXPECT_EQ(text("figure"), "43%");
    EXPECT_EQ(text("figureNote"), "week 18%");
    EXPECT_NEAR(meter(), 0.425, 1e-9);
    EXPECT_EQ(meterTint(), kClaudeTint);
    EXPECT_EQ(help().count('\n'), 2) << help().toStdString();
    EXPECT_TRUE(help().startsWith("Claude plan usage as of ")) << help().toStdString();

    statusLimits(R"({"five_hour":{"used_percentage":61,"resets_at":)" + inSeconds(5400) + "}}");
    ASSERT_NE(tile("claudeUsage", "tile-claude-limits"), nullptr);
    EXPECT_EQ(text("figure"), "61%");
    // The new file has no seven_day entry, so the 18% of the reading before must not linger.
    EXPECT_EQ(text("figureNote"), "");

    // Past its reset: 0 % until a new reading comes.
    statusLimits(R"({"five_hour":{"used_percentage":97,"resets_at":)" + inSeconds(-60) + "}}");
    ASSERT_NE(tile("claudeUsage", "tile-claude-reset"), nullptr);
    // With the reset 60 seconds in the past, the title names no reset time and the 97 in the file
    // is not shown.
    EXPECT_EQ(title(), "Claude \u00b7 session");
    EXPECT_EQ(text("figure"), "0%");

    statusLimits(R"({"five_hour":{"used_percentage":85.2,"resets_at":)" + inSeconds(5400) + "}}");
    ASSERT_NE(tile("claudeUsage", "tile-claude-red"), nullptr);
    EXPECT_EQ(text("figure"), "85%");
    // 42.5 kept the plain tint and 85.2 is red; where between them the colour changes is not
    // pinned here.
    EXPECT_EQ(meterTint(), kRed);

    // Odd shares from the status file do not stop anything.
    statusLimits(R"({"five_hour":{"used_percentage":1e300,"resets_at":)" + inSeconds(5400) + "}}");
    ASSERT_NE(tile("claudeUsage", "tile-claude-huge"), nullptr);
    // The share is held at the largest signed 64-bit integer, as 1e300 does not fit one.
    EXPECT_EQ(text("figure"), "9,223,372,036,854,775,807%");
    EXPECT_EQ(meterTint(), kRed);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(AIUsageTilesViewTest, CodexLimits)
{
    ASSERT_NE(tile("codexLimits", "tile-codex-reading"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->implicitWidth(), 132);
    EXPECT_EQ(title(), "Codex");
    EXPECT_EQ(text("message"), "Reading logs\u2026");
    EXPECT_EQ(text("footnote"), "");

    refresh();
    ASSERT_NE(tile("codexLimits", "tile-codex-no-use"), nullptr);
    EXPECT_EQ(text("message"), "No use this week");
    EXPECT_EQ(help(), "Codex limits appear after your next Codex turn.");

    codexLimits(85.9, R"(,"secondary":{"used_percent":99.5,"window_minutes":10080,"resets_at":)" + inSeconds(86400) + "}");
    ASSERT_NE(tile("codexLimits", "tile-codex-red"), nullptr);
    EXPECT_EQ(title(), "Codex \u00b7 5 h");
    // Codex shares are cut, not rounded as Claude's are: 85.9 gives 85, and 99.5 gives 99, so a
    // week not yet used up does not read 100%.
    EXPECT_EQ(text("figure"), "85%");
    EXPECT_EQ(text("figureNote"), "week 99%");
    EXPECT_EQ(meterTint(), kRed);
    EXPECT_TRUE(help().startsWith("Codex limits as of ")) << help().toStdString();
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}
