#include "app/assistant/AssistantFixture.h"

#include "support/FakeLanguageModel.h"
#include "support/FakeShownWindow.h"
#include "support/ItemTree.h"
#include "support/ViewHarness.h"

#include "dock/Presentation.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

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
        presentation.onDismiss = [this] { ++dismissed; };
    }
    ~AssistantViewTest() override
    {
        if (view && !view->parent())
            delete view;
    }

    // Opens the panel the way the application does: the assistant is prepared, the card presented.
    QQuickItem* show()
    {
        assistant->prepareForOpen();
        QCoreApplication::processEvents();
        view = harness.load("AssistantView", {{"assistant", QVariant::fromValue(assistant.get())},
                                              {"buddy", QVariant::fromValue(buddy.get())},
                                              {"presentation", QVariant::fromValue(&presentation)}});
        if (!view)
            return nullptr;
        presentation.present(window, true);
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
    FakeShownWindow window;
    Presentation presentation{fakes.scheduler()};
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
    EXPECT_TRUE(itemNamed(view, "field")->hasActiveFocus());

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
         "No language model answers at 127.0.0.1:8080. Simple commands still work.", false},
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
    EXPECT_FALSE(itemNamed(view, "sendButton")->isEnabled());

    // Return while answering changes nothing and the typed text stays.
    assistant->setPrompt("typed meanwhile");
    QTest::keyClick(view->window(), Qt::Key_Return);
    EXPECT_EQ(assistant->prompt(), "typed meanwhile");
    EXPECT_EQ(languageModel.completions.size(), 1);

    ASSERT_TRUE(languageModel.answer(0, FakeLanguageModel::text("I added the CPU and Battery widgets.")));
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

    // Copy leaves the answer's own text and marks that answer only.
    const QList<QQuickItem*> answers = itemsNamed(view, "answer");
    ASSERT_EQ(answers.size(), 3);
    ASSERT_TRUE(QMetaObject::invokeMethod(answers[0], "copy"));
    EXPECT_EQ(copied, QStringList{"I added the CPU and Battery widgets."});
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
    presentation.dismiss(window);
    fakes.scheduler().advance(500ms);
    EXPECT_FALSE(itemNamed(view, "field")->hasActiveFocus());
    presentation.present(window, true);
    fakes.scheduler().advance(100ms);
    EXPECT_TRUE(itemNamed(view, "field")->hasActiveFocus());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
