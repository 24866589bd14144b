/*
 * Calls the assistant's actions directly, so no reply from a language model takes part, and
 * compares the sentence each returns with the resulting bar, pin or session list. The fixture
 * starts with Laptop pinned, so widget changes land there until a test pins another profile.
 */
#include "AssistantFixture.h"

#include "support/FakeLanguageModel.h"

using namespace quorvelle;
using namespace testing_support;

namespace {

class AssistantActionsTest : public AssistantFixture {
protected:
    // The base class has built the models and languageModel is already constructed when this body
    // runs, so make() can take a reference to it.
    AssistantActionsTest() { make(languageModel); }

    AssistantActions& actions() { return assistant->actions(); }

    FakeLanguageModel languageModel;
};

TEST_F(AssistantActionsTest, AddAndRemoveChangeOnlyTheActiveBar)
{
    EXPECT_EQ(actions().addWidget("cpu"), "Added the CPU widget.");
    EXPECT_EQ(actions().addWidget("CPU"), "CPU is already in the bar.");
    // The name is answered as it was passed.
    EXPECT_EQ(actions().addWidget(" sundial "), "No widget matches  sundial .");
    // The second add, in other letter case, left no duplicate, and the new widget went to the end.
    EXPECT_EQ(widgets(), (QStringList{"clock", "app", "cpu"}));
    EXPECT_TRUE(model->profiles()[1].items.isEmpty());

    // The kind exists, but this bar does not hold it.
    EXPECT_EQ(actions().removeWidget("weather"), "No widget in the bar matches weather.");
    // "clocks" contains Clock's title; only the bar's kinds are candidates.
    EXPECT_EQ(actions().removeWidget("clocks"), "Removed the Clock widget.");
    // An application entry is never a candidate.
    EXPECT_EQ(actions().removeWidget("Nautilus"), "No widget in the bar matches Nautilus.");
    EXPECT_EQ(widgets(), (QStringList{"app", "cpu"}));
}

TEST_F(AssistantActionsTest, WithoutAProfileNothingIsLookedUp)
{
    // With no profile left, even "sundial", which matches no widget, gets the profile answer: that
    // check comes before the name lookup.
    model->setProfiles({});
    EXPECT_EQ(actions().addWidget("cpu"), "There is no active profile.");
    EXPECT_EQ(actions().removeWidget("sundial"), "There is no active profile.");
}

TEST_F(AssistantActionsTest, SwitchPinsByContainmentOrFollowsTheDisplays)
{
    const QUuid desk = model->profiles()[1].id;
    EXPECT_EQ(actions().switchProfile("desk"), "Pinned the Desk profile.");
    EXPECT_EQ(model->pinnedProfileID(), desk);
    EXPECT_EQ(actions().switchProfile("Boat"), "No profile matches Boat. Profiles: Laptop, Desk.");
    // A name that matches nothing leaves the earlier pin in place.
    EXPECT_EQ(model->pinnedProfileID(), desk);
    // "auto" anywhere, in any case, unpins.
    EXPECT_EQ(actions().switchProfile("my AUTOmobile"), "The bar follows the display again.");
    EXPECT_TRUE(model->pinnedProfileID().isNull());
}

TEST_F(AssistantActionsTest, AgentsStatusReadsThePublishedSessions)
{
    EXPECT_EQ(actions().agentsStatus(), "No agent sessions are active.");
    pellandrine::AgentSession session;
    session.id = "claude:1";
    session.kind = pellandrine::AgentKind::claudeCode;
    session.status = pellandrine::AgentStatus::working;
    // Ages show whole minutes: 90 seconds before the fake clock's time reads "1 min ago" below.
    session.updatedAt = fakes.clock().now().addSecs(-90);
    reader->answer = {session};
    agents->refresh();
    // The refresh may finish after refresh() returns, so the status is read only once it has ended
    // and the session has arrived.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !agents->isRefreshing() && !agents->sessions().isEmpty(); }, 10000));
    EXPECT_EQ(actions().agentsStatus(), QString::fromUtf8("Claude Code · - · working ·  · 1 min ago"));
}

TEST_F(AssistantActionsTest, FallbackRunsEachNameAndJoinsTheReplies)
{
    // The cases share one assistant and run in order. The second removes the CPU widget the first
    // added, and "use auto" releases the pin set by the Desk case. "add ," holds a separator but
    // no name, so there are no replies to join and the answer is empty.
    const struct {
        const char* question;
        const char* answer;
    } cases[] = {
        {"Add CPU and Battery", "Added the CPU widget. Added the Battery widget."},
        {"hide the cpu widget, clock", "Removed the CPU widget. Removed the Clock widget."},
        {"add ,", ""},
        {"Switch to the Desk profile", "Pinned the Desk profile."},
        {"use auto", "The bar follows the display again."},
        {"Good morning", "The language model is not ready yet. Until then, try: “What are my agents doing?”, "
                         "“Add CPU and Battery”, “Remove Clock”, “Switch to Laptop”."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(actions().fallbackCommand(QString::fromUtf8(c.question)), QString::fromUtf8(c.answer)) << c.question;
}

} // namespace
