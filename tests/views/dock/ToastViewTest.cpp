/*
 * Loads ToastView from a ToastState and a Presentation, brings it on screen, and checks the
 * geometry, wrapping and fading of its capsule. Each test starts with shownToast, which fills the
 * state, loads the view, presents it and waits out the entrance, so measurements are taken at
 * rest. Later changes go through the same state or presentation the live view was given. Each test
 * ends by requiring that the harness collected no messages.
 */
#include "support/FakeScheduler.h"
#include "support/FakeShownWindow.h"
#include "support/ViewHarness.h"

#include "dock/Presentation.h"
#include "dock/ToastState.h"

#include <algorithm>

#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvelle::Presentation;
using quorvelle::ToastState;
using testing_support::ViewHarness;

namespace {

class ToastViewTest : public testing::Test {
protected:
    ~ToastViewTest() override
    {
        // A rendered view belongs to the harness's window; one that was not is ours.
        if (view && !view->parent())
            delete view;
    }

    // Loads the view over a shown toast and returns its capsule.
    QQuickItem* shownToast(const QString& title, const std::optional<QString>& detail)
    {
        // Set before the load, so the view finds its title and detail in place when it is created.
        state.setTitle(title);
        state.setDetail(detail);
        view = harness.load(QStringLiteral("ToastView"),
            { { "toast", QVariant::fromValue(&state) }, { "presentation", QVariant::fromValue(&presentation) } });
        if (!view)
            return nullptr;
        presentation.present(window, false);
        // Two kinds of time pass here: the presentation's scheduler is moved on by hand, while the
        // spring needs real time with the event loop running.
        scheduler.advance(100ms);
        QTest::qWait(700); // the entrance spring settles
        // The capsule is the view's first child item; value(0) gives null when there is none,
        // which the tests assert against.
        return view->childItems().value(0);
    }

    // Must stay above presentation, whose initializer takes it: members are built in the order
    // they are declared.
    testing_support::FakeScheduler scheduler;
    testing_support::FakeShownWindow window;
    ToastState state;
    Presentation presentation { scheduler };
    // Made last and so destroyed first: the view goes before the objects it reads.
    ViewHarness harness;
    // Null until shownToast runs, and still null if the load fails.
    QQuickItem* view = nullptr;
};

TEST_F(ToastViewTest, TitleAndDetail)
{
    QQuickItem* capsule = shownToast("Copied the translation", QStringLiteral("Bonjour tout le monde"));
    ASSERT_NE(capsule, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->size(), QSizeF(420, 90));
    EXPECT_NEAR(capsule->scale(), 1.0, 0.01);
    EXPECT_NEAR(capsule->opacity(), 1.0, 0.01);
    EXPECT_NEAR(capsule->y(), 0, 0.2);
    // The middle of the 420 wide view is 210: a capsule 340 wide would start at x = 40, and 40 +
    // 170 = 210.
    EXPECT_NEAR(capsule->x() + capsule->width() / 2, 210, 0.5); // top centre
    EXPECT_FALSE(harness.render(view, "toast-detail", QSize(420, 90), "#7a8a99").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ToastViewTest, AnEmptyDetailStillAddsTheSecondLine)
{
    QQuickItem* titleOnly = shownToast("Copied pinned 1", std::nullopt);
    ASSERT_NE(titleOnly, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(harness.render(view, "toast-title", QSize(420, 90), "#7a8a99").isEmpty());
    const qreal oneLine = titleOnly->height();
    // An optional holding an empty string still has a value, unlike the std::nullopt above, so the
    // second line is due. The one-line height had to be read before this.
    state.setDetail(QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return titleOnly->height() > oneLine; }, 1000));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ToastViewTest, AtMost340PointsWide)
{
    QQuickItem* capsule = shownToast("A title long enough that it would never fit on a single line of the toast",
        QStringLiteral("and a detail that goes on and on well past the toast's edge"));
    ASSERT_NE(capsule, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_LE(capsule->width(), 340);
    EXPECT_LE(capsule->height(), 90);
    EXPECT_FALSE(harness.render(view, "toast-long", QSize(420, 90), "#7a8a99").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A failed save names the file, its folder and the reason: it wraps to a second line, whole.
TEST_F(ToastViewTest, ASaveFailureIsReadToItsReason)
{
    QQuickItem* capsule = shownToast("Changes are not being saved",
        QStringLiteral("library.json in ~/.local/share/Pellandrine/Clipboard: No space left on device"));
    ASSERT_NE(capsule, nullptr) << harness.messages().join('\n').toStdString();
    const auto texts = capsule->findChildren<QQuickItem*>();
    // Items without a text property yield an empty string here and are passed over.
    const auto detail = std::find_if(texts.begin(), texts.end(), [](QQuickItem* item) {
        return item->property("text").toString().endsWith(QStringLiteral("No space left on device"));
    });
    ASSERT_NE(detail, texts.end());
    // The text property keeps the whole string even when the drawing is cut short, so finding the
    // reason in it is not enough.
    EXPECT_FALSE((*detail)->property("truncated").toBool());
    EXPECT_GT((*detail)->property("lineCount").toInt(), 1);
    EXPECT_LE(capsule->height(), 90);
    EXPECT_FALSE(harness.render(view, "toast-save-failed", QSize(420, 90), "#7a8a99").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(ToastViewTest, HiddenItIsSmallerHigherAndTransparent)
{
    QQuickItem* capsule = shownToast("Copied", std::nullopt);
    ASSERT_NE(capsule, nullptr);
    presentation.dismiss(window);
    (void)QTest::qWaitFor([&] {
        // Waits for all three values, with the tolerances used below. The result is dropped
        // because the expectations then show which value fell short.
        return std::abs(capsule->scale() - 0.85) < 0.01 && std::abs(capsule->y() + 14) < 0.2 && capsule->opacity() < 0.01;
    }, 5000);
    EXPECT_NEAR(capsule->scale(), 0.85, 0.01);
    EXPECT_NEAR(capsule->y(), -14, 0.2);
    EXPECT_NEAR(capsule->opacity(), 0, 0.01);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
