#include "app/assistant/AssistantFixture.h"

#include "support/FakeLanguageModel.h"
#include "support/FocusRound.h"
#include "support/ItemTree.h"
#include "support/ViewHarness.h"

#include "dock/DockPopoverController.h"

#include <QtCore/QPointer>
#include <QtGui/QWheelEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <string>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;
using Availability = LanguageModel::Availability;

namespace {

class AssistantViewTest : public AssistantFixture {
protected:
    AssistantViewTest()
    {
        languageModel.availability = Availability{Availability::State::available, "127.0.0.1:8080"};
        make(languageModel);
    }

    // Opens the panel the way the application does: the popover comes on screen with its card,
    // and then the assistant is prepared and Buddy listens; closing tells the assistant.
    QQuickItem* show()
    {
        view = harness.loadPopover("AssistantView",
                                   {{"assistant", QVariant::fromValue(assistant.get())},
                                    {"buddy", QVariant::fromValue(buddy.get())}},
                                   QSize(560, 420), fakes.scheduler(), [this](bool visible) {
                                       buddy->setListening(visible);
                                       if (visible) {
                                           assistant->prepareForOpen();
                                           return;
                                       }
                                       ++dismissed;
                                       assistant->panelClosed();
                                   });
        if (!view)
            return nullptr;
        QCoreApplication::processEvents();
        fakes.scheduler().advance(100ms);
        return view;
    }
    QString render(const QString& name)
    {
        const QString file = QStringLiteral("assistant-%1").arg(name);
        if (!rendered) {
            rendered = true;
            return harness.render(view, file, QSize(560, 420), "#3a3a3c", 900);
        }
        // Bubbles fade in and lists scroll: the picture is taken once they have settled.
        QTest::qWait(900);
        return harness.grab(file);
    }
    bool shows(const char* name) const
    {
        QQuickItem* item = itemNamed(view, QString::fromLatin1(name));
        return item && item->isVisible() && item->opacity() > 0;
    }
    void setAvailability(Availability availability)
    {
        languageModel.availability = availability;
        assistant->prepareForOpen();
        QCoreApplication::processEvents();
    }

    FakeLanguageModel languageModel;
    int dismissed = 0;
    ViewHarness harness;
    QQuickItem* view = nullptr;
    bool rendered = false;
};

TEST_F(AssistantViewTest, EmptyStateAndTheNotices)
{
    ASSERT_TRUE(show()) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(render("empty").isEmpty());
    EXPECT_TRUE(shows("emptyState"));
    EXPECT_FALSE(shows("thread"));
    EXPECT_FALSE(shows("chips"));
    EXPECT_FALSE(shows("newConversationButton"));
    EXPECT_FALSE(shows("notice"));
    // The field has the keyboard as soon as the card shows.
    EXPECT_TRUE(REQUIRED(itemNamed(view, "field"))->hasActiveFocus());

    const struct {
        Availability availability;
        const char* name;
        const char* text;
        bool settings;
    } notices[] = {
        {{Availability::State::notConfigured, ""}, "notice-setup",
         "Set up a language model for Ask Buddy in Settings. Simple commands still work.", true},
        {{Availability::State::loading, "127.0.0.1:8080"}, "notice-loading",
         "The language model is still loading. Simple commands still work.", true},
        {{Availability::State::unreachable, "127.0.0.1:8080"}, "notice-unreachable",
         "No language model answers at 127.0.0.1:8080. Simple commands still work.", true},
    };
    for (const auto& notice : notices) {
        setAvailability(notice.availability);
        ASSERT_FALSE(render(notice.name).isEmpty());
        EXPECT_TRUE(shows("notice")) << notice.name;
        EXPECT_EQ(textOfChild(view, "noticeText"), QString::fromLatin1(notice.text));
        EXPECT_EQ(shows("openSettingsButton"), notice.settings) << notice.name;
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(AssistantViewTest, PendingThenThreeTurnsWithALongQuestion)
{
    ASSERT_TRUE(show()) << harness.messages().join('\n').toStdString();
    // A suggestion row sends its text as it stands.
    QQuickItem* row = itemNamed(view, "suggestion2");
    ASSERT_TRUE(row);
    ASSERT_FALSE(render("before-pending").isEmpty());
    const QPointF centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, centre.toPoint());
    ASSERT_EQ(languageModel.completions.size(), 1);
    EXPECT_EQ(languageModel.completions[0].messages.last().content, "Add the CPU and Battery widgets");
    ASSERT_FALSE(render("pending").isEmpty());
    EXPECT_TRUE(shows("thinking"));
    EXPECT_TRUE(shows("chips"));
    EXPECT_TRUE(shows("newConversationButton"));
    EXPECT_FALSE(REQUIRED(itemNamed(view, "sendButton"))->isEnabled());

    // Return while answering changes nothing and the typed text stays.
    assistant->setPrompt("typed meanwhile");
    QTest::keyClick(view->window(), Qt::Key_Return);
    EXPECT_EQ(assistant->prompt(), "typed meanwhile");
    EXPECT_EQ(languageModel.completions.size(), 1);

    // Models write Markdown however they are asked: its markers never reach the thread.
    ASSERT_TRUE(languageModel.answer(0, FakeLanguageModel::text("**Done:** I added the `CPU` and *Battery* widgets.")));
    assistant->setPrompt(
        "Could you please tell me which of my coding agents is still working on the shop project, and whether "
        "any of them is waiting for me to answer a question before it can go on?");
    QTest::keyClick(view->window(), Qt::Key_Return);
    ASSERT_TRUE(languageModel.answer(0, FakeLanguageModel::text(QString::fromUtf8(
                                                "Claude Code · shop · working · Running the tests · 3 min ago\n"
                                                "Codex · site · needsInput · Allow the network? · 1 min ago"))));
    assistant->send(QStringLiteral("Switch to the Laptop profile"));
    ASSERT_TRUE(languageModel.answer(0, FakeLanguageModel::text("Pinned the Laptop profile.")));
    ASSERT_FALSE(render("three-turns").isEmpty());
    EXPECT_FALSE(shows("thinking"));
    // The chips at rest: each one shows whole or not at all.
    QQuickItem* chips = itemNamed(view, "chips");
    int wholeChips = 0;
    const auto isChip = [](QQuickItem* item) {
        const QString name = item->objectName();
        return name.size() > 4 && name.startsWith("chip") && name[4].isDigit();
    };
    for (QQuickItem* chip : itemsWhere(chips, isChip)) {
        const QRectF shown = chip->mapRectToItem(chips, QRectF(0, 0, chip->width(), chip->height()));
        const bool whole = shown.left() >= -0.5 && shown.right() <= chips->width() + 0.5;
        EXPECT_EQ(chip->opacity() > 0, whole) << chip->objectName().toStdString();
        wholeChips += whole;
    }
    EXPECT_GE(wholeChips, 2);

    // Copy leaves the answer's own text and marks that answer only.
    const QList<QQuickItem*> answers = itemsNamed(view, "answer");
    ASSERT_EQ(answers.size(), 3);
    ASSERT_TRUE(QMetaObject::invokeMethod(answers[0], "copy"));
    EXPECT_EQ(REQUIRED(itemNamed(answers[0], "answerText"))->property("text").toString(),
        "Done: I added the CPU and Battery widgets.");
    EXPECT_EQ(copied, QStringList{"Done: I added the CPU and Battery widgets."});
    EXPECT_TRUE(answers[0]->property("copied").toBool());
    EXPECT_FALSE(answers[1]->property("copied").toBool());

    // "New conversation" brings back the empty state; the typed text stays.
    assistant->setPrompt("still here");
    assistant->startOver();
    ASSERT_FALSE(render("started-over").isEmpty());
    EXPECT_TRUE(shows("emptyState"));
    EXPECT_FALSE(shows("chips"));
    EXPECT_EQ(assistant->prompt(), "still here");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(AssistantViewTest, SendButtonEscapeAndFocus)
{
    ASSERT_TRUE(show()) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(render("keys").isEmpty());
    QQuickItem* send = itemNamed(view, "sendButton");
    EXPECT_FALSE(send->isEnabled());
    // Spaces enable the button, but sending them changes nothing.
    assistant->setPrompt("   ");
    EXPECT_TRUE(send->isEnabled());
    QTest::keyClick(view->window(), Qt::Key_Return);
    EXPECT_EQ(assistant->prompt(), "   ");
    EXPECT_EQ(assistant->turns().count(), 0);

    QTest::keyClick(view->window(), Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
    // Once off the screen the popover keeps no card, so nothing of it holds the keyboard; opened
    // again, the new card's field has it.
    const QPointer<QQuickItem> closed(view);
    fakes.scheduler().advance(500ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 2000));
    view = harness.showPopover();
    ASSERT_NE(view, nullptr);
    fakes.scheduler().advance(100ms);
    EXPECT_TRUE(REQUIRED(itemNamed(view, "field"))->hasActiveFocus());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Tab, Shift+Tab and Ctrl+Tab leave the question field and go round every control: the notice's
// "Open Settings…" where the model is not set up, the suggestions, Send once there is a question,
// and Close; the question stays as typed.
TEST_F(AssistantViewTest, TabGoesRoundEveryControl)
{
    ASSERT_TRUE(show()) << harness.messages().join('\n').toStdString();
    setAvailability({Availability::State::notConfigured, ""});
    ASSERT_FALSE(render("keyboard").isEmpty());
    QQuickWindow* window = view->window();
    ASSERT_TRUE(REQUIRED(itemNamed(view, "field"))->hasActiveFocus());
    for (const char character : std::string("Hello"))
        QTest::keyClick(window, character);
    const QStringList forward{"Send", "Close", "Open Settings…", "What are my agents doing?", "Add the Focus Timer",
                              "Add the CPU and Battery widgets", "Switch to the Laptop profile", "Ask Buddy"};
    QStringList back = forward;
    std::reverse(back.begin(), back.end());
    back.append(back.takeFirst());
    EXPECT_EQ(focusRound(window).join(" | "), forward.join(" | "));
    EXPECT_EQ(focusRound(window, false).join(" | "), back.join(" | "));
    QTest::keyClick(window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(accessibleName(window->activeFocusItem()), forward.first());
    EXPECT_EQ(assistant->prompt(), "Hello");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The thread keeps the newest reply in view as it grows (an answer replacing the dots, longer than
// the dots were, under the chips that come with the first turn), until the user scrolls up to read;
// a new question brings the end back into view.
TEST_F(AssistantViewTest, TheThreadFollowsTheNewestReplyUnlessScrolledUp)
{
    ASSERT_TRUE(show()) << harness.messages().join('\n').toStdString();
    const QString longAnswer = QStringLiteral("A line of the answer that goes on for a while.\n").repeated(10).trimmed();
    ASSERT_FALSE(render("follow-empty").isEmpty());
    for (const char* question : {"first", "second", "third"}) {
        assistant->send(QString::fromLatin1(question));
        ASSERT_TRUE(languageModel.answer(0, FakeLanguageModel::text(longAnswer)));
    }
    QQuickItem* thread = itemNamed(view, "thread");
    QQuickItem* chips = itemNamed(view, "chips");
    ASSERT_TRUE(thread && chips);
    // Where the newest turn's bottom edge is, from the top of the thread; NaN while it is not laid out.
    const auto newestBottom = [&] {
        const int newest = assistant->turns().count() - 1;
        const QList<QQuickItem*> turns = itemsNamed(thread, QStringLiteral("turn%1").arg(newest));
        for (QQuickItem* turn : turns) {
            if (turn->isVisible())
                return turn->mapToItem(thread, QPointF(0, turn->height())).y();
        }
        return qQNaN();
    };
    // The thread rests at its end with the whole of the newest turn shown above the chips. The
    // list lays the newest turn out on the next frame and follows it after: read once both happened.
    const auto settledAtEnd = [&] {
        const bool settled = QTest::qWaitFor(
            [&] {
                const qreal bottom = newestBottom();
                return thread->property("atYEnd").toBool() && !thread->property("moving").toBool() &&
                       bottom > 0 && bottom <= thread->height();
            },
            3000);
        const qreal chipsTop = chips->mapToItem(thread, QPointF(0, 0)).y();
        EXPECT_LE(newestBottom(), chipsTop) << "the newest turn is under the chips";
        return settled;
    };
    ASSERT_FALSE(render("follow-three").isEmpty());
    ASSERT_GT(thread->property("contentHeight").toReal(), thread->height() * 2) << "the fixture does not overflow";
    EXPECT_TRUE(settledAtEnd());

    // The dots, then a long answer in their place: the end of the answer is in view.
    assistant->send(QStringLiteral("fourth"));
    EXPECT_TRUE(settledAtEnd());
    ASSERT_FALSE(render("follow-thinking").isEmpty());
    const qreal thinkingHeight = thread->property("contentHeight").toReal();
    ASSERT_TRUE(languageModel.answer(0, FakeLanguageModel::text(longAnswer)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return thread->property("contentHeight").toReal() > thinkingHeight; }, 3000));
    EXPECT_TRUE(settledAtEnd());
    ASSERT_FALSE(render("follow-answered").isEmpty());

    // The user scrolls up with the wheel, just after asking, while the answer is on its way: it
    // arrives without taking the thread away from what they read. The notches come apart in time,
    // as a wheel's do: the list makes a flick of each and drops one that comes at the same moment.
    assistant->send(QStringLiteral("fifth"));
    const QPointF inside = thread->mapToScene(QPointF(thread->width() / 2, thread->height() / 2));
    const qreal endY = thread->property("contentY").toReal();
    for (int notch = 0; notch < 4; ++notch) {
        QWheelEvent wheel(inside, inside, QPoint(0, 0), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        wheel.setTimestamp(1000 + 80 * notch);
        QCoreApplication::sendEvent(view->window(), &wheel);
        EXPECT_TRUE(wheel.isAccepted()) << "notch " << notch;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !thread->property("moving").toBool(); }, 3000));
    ASSERT_FALSE(render("follow-scrolled-up").isEmpty());
    const qreal readingAt = thread->property("contentY").toReal();
    ASSERT_LT(readingAt, endY - thread->height() / 2) << "the scroll up did not hold";
    ASSERT_FALSE(thread->property("atYEnd").toBool());
    ASSERT_TRUE(languageModel.answer(0, FakeLanguageModel::text(longAnswer)));
    // The answer's turn may lie past the laid-out part, so its size need not change: read after the
    // frames the picture waits for, in which any follow it brought would have landed.
    ASSERT_FALSE(render("follow-kept").isEmpty());
    EXPECT_EQ(thread->property("contentY").toReal(), readingAt);
    EXPECT_FALSE(thread->property("atYEnd").toBool());

    // A new question follows the conversation again.
    assistant->send(QStringLiteral("sixth"));
    EXPECT_TRUE(settledAtEnd());
    ASSERT_FALSE(render("follow-again").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Closed and opened again within the ten minutes, the panel shows the same conversation in a new
// card; the turns asked after that stand below the earlier ones, each in a place of its own.
TEST_F(AssistantViewTest, TurnsAskedAfterReopeningStandBelowTheEarlierOnes)
{
    ASSERT_TRUE(show()) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(render("reopen-before").isEmpty());
    for (const char* question : {"first", "second"}) {
        assistant->send(QString::fromLatin1(question));
        ASSERT_TRUE(languageModel.answer(0, FakeLanguageModel::text(QStringLiteral("Answer to ") + question)));
    }
    ASSERT_FALSE(render("reopen-two").isEmpty());

    QTest::keyClick(view->window(), Qt::Key_Escape);
    const QPointer<QQuickItem> closed(view);
    fakes.scheduler().advance(500ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 2000));
    // Asked from Buddy's notes, the question comes with the opening, before the new card is laid
    // out; the next is asked in the card as it stands.
    view = harness.showPopover();
    ASSERT_NE(view, nullptr);
    for (const char* question : {"third", "fourth"}) {
        assistant->send(QString::fromLatin1(question));
        fakes.scheduler().advance(100ms);
        ASSERT_FALSE(render(QStringLiteral("reopened-asked-") + question).isEmpty());
        ASSERT_TRUE(languageModel.answer(0, FakeLanguageModel::text(QStringLiteral("Answer to ") + question)));
        ASSERT_FALSE(render(QStringLiteral("reopened-answered-") + question).isEmpty());
    }

    QQuickItem* thread = itemNamed(view, "thread");
    ASSERT_TRUE(thread);
    auto* content = thread->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content);
    // Each turn's top and bottom in the thread's content, in the order of the conversation.
    QList<QPair<qreal, qreal>> spans;
    for (int index = 0; index < 4; ++index) {
        QQuickItem* turn = nullptr;
        for (QQuickItem* candidate : itemsNamed(thread, QStringLiteral("turn%1").arg(index)))
            turn = candidate->isVisible() ? candidate : turn;
        ASSERT_TRUE(turn) << "turn " << index;
        const qreal top = turn->mapToItem(content, QPointF(0, 0)).y();
        spans.append({top, top + turn->height()});
    }
    for (int index = 1; index < 4; ++index)
        EXPECT_GE(spans[index].first, spans[index - 1].second) << "turn " << index << " overlaps the one before";
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
