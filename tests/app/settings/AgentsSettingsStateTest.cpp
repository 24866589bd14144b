/*
 * Checks the settings state for agent tools against fake services and a fake reader, without
 * touching real sessions or a real notification service. Sessions handed to the reader reach the
 * agents model through a refresh, and the state turns them into one row per tool with a count.
 * Preference changes are made on the shared settings object, and the state and the agents model
 * are expected to react to them. Notification checks stay pending until a test answers them, which
 * lets it choose the order of the answers.
 */
#include "support/FakeAgentReader.h"
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "agents/AgentsModel.h"
#include "settings/AgentsSettingsState.h"
#include "agents/AgentsPreferences.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::AgentKind;
using pellandrine::AgentSession;

namespace {

class AgentsSettingsStateTest : public ::testing::Test {
protected:
    AgentsSettingsStateTest()
    {
        // The order matters: the agents model is given the settings, and the state is given both,
        // so each must exist before the next is built.
        settings = std::make_unique<AgentsPreferences>(fakes.defaults());
        agents = std::make_unique<AgentsModel>(
            *settings, AgentsModel::Services{*fakes.platform.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(), fakes.workspace()},
            pellandrine::AgentReaderList{reader});
        state = std::make_unique<AgentsSettingsState>(
            AgentsSettingsState::Services{*agents, *settings, fakes.notifications()});
    }
    void collect(const QList<AgentSession>& sessions)
    {
        // The reader is shared with the agents model, so the answer has to be set before the
        // refresh asks for it. The wait runs the event loop until the refresh ends, for at most 20
        // seconds. A failed ASSERT leaves only this helper, and the calling test carries on.
        reader->answer = sessions;
        agents->refresh();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !agents->isRefreshing(); }, 20000));
    }
    [[nodiscard]] QMap<QString, int> counts() const
    {
        // Keyed by name, so comparisons do not depend on row order; the order is checked
        // separately on the list itself.
        QMap<QString, int> out;
        for (const QVariant& row : state->sources())
            out.insert(row.toMap().value("name").toString(), row.toMap().value("count").toInt());
        return out;
    }
    static AgentSession session(const QString& id, AgentKind kind)
    {
        AgentSession s;
        s.id = kind.idPrefix() + id;
        s.kind = kind;
        s.updatedAt = QDateTime(QDate(2026, 12, 12), QTime(9, 0), QTimeZone::utc());
        return s;
    }

    // Declared first because the fakes are built from it. Members are destroyed in reverse, so the
    // state goes before the models and services it was given.
    TempHome home;
    FakePlatform fakes{home};
    std::shared_ptr<FakeAgentReader> reader = std::make_shared<FakeAgentReader>();
    std::unique_ptr<AgentsPreferences> settings;
    std::unique_ptr<AgentsModel> agents;
    std::unique_ptr<AgentsSettingsState> state;
};

TEST_F(AgentsSettingsStateTest, EachToolCountsItsOwnSessions)
{
    // Every tool has a row even before the first refresh, with a count of 0 rather than being left
    // out.
    const QMap<QString, int> none{{"Claude Code", 0}, {"Codex", 0}, {"Cursor", 0}, {"Antigravity", 0}};
    EXPECT_EQ(counts(), none);
    const QVariantList rows = state->sources();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0).toMap().value("kind").toString(), "claudeCode");
    EXPECT_EQ(rows.at(2).toMap().value("desktopID").toString(), AgentKind(AgentKind::cursor).bundleID());

    QSignalSpy changes(state.get(), &AgentsSettingsState::sourcesChanged);
    collect({session("a", AgentKind::cursor), session("b", AgentKind::cursor), session("c", AgentKind::codex)});
    // Three sessions for two tools still give one signal, so a refresh announces its result once
    // and not per session.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(counts(), (QMap<QString, int>{{"Claude Code", 0}, {"Codex", 1}, {"Cursor", 2}, {"Antigravity", 0}}));

    // Tracking off empties the list at the next refresh.
    settings->setAgentsEnabled(false);
    // The counts are read straight away with no wait, so with tracking off the list must be empty
    // by the time this call returns.
    agents->refresh();
    EXPECT_EQ(counts(), none);
}

TEST_F(AgentsSettingsStateTest, NotificationsAskNoLeaveButAMissingServiceIsTold)
{
    EXPECT_TRUE(state->notificationServiceRunning());
    state->checkNotificationService();
    fakes.notifications().answerAuthorization(false);
    EXPECT_FALSE(state->notificationServiceRunning());

    // Off and on again: no request for leave, one more look at the bus, at the switch to on.
    settings->setAgentNotifications(false);
    // Switching off must not start a check; the earlier one was already answered, so anything
    // waiting here would come from the switch.
    EXPECT_EQ(fakes.notifications().waitingChecks(), 0);
    settings->setAgentNotifications(true);
    EXPECT_EQ(fakes.notifications().waitingChecks(), 1);
    fakes.notifications().answerAuthorization(true);
    EXPECT_TRUE(state->notificationServiceRunning());
    EXPECT_EQ(fakes.notifications().authorizationRequests, 0);

    // Two looks in a row: only the later answer counts.
    state->checkNotificationService();
    state->checkNotificationService();
    // The service counts as running at this point, so applying the outdated answer would show as a
    // change to false. Only the second answer, which belongs to the latest check, may do that.
    fakes.notifications().answerOldestAuthorization(false);
    EXPECT_TRUE(state->notificationServiceRunning());
    fakes.notifications().answerOldestAuthorization(false);
    EXPECT_FALSE(state->notificationServiceRunning());
}

} // namespace
