#include "dock/kit/WindowFocus.h"

#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quorvelle {
namespace {

// A window opened from another and hidden by the opener's destructor (a popup dismissed as the
// settings window goes at quit): by then the opener is a Quick window no more, and giving the
// keyboard back must not take it for one. The sanitizer stops the run where it would.
TEST(WindowFocusTest, AWindowHiddenAsItsOpenerIsDestroyedGivesNothingBack)
{
    WindowFocus focus;
    auto opener = std::make_unique<QQuickWindow>();
    opener->resize(120, 80);
    opener->show();
    opener->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opener.get()));

    QQuickWindow popup;
    popup.resize(60, 40);
    QObject::connect(opener.get(), &QWindow::visibleChanged, &popup, [&popup](bool visible) {
        if (!visible)
            popup.hide();
    });
    popup.show();
    popup.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));

    opener.reset();
    EXPECT_FALSE(popup.isVisible());
}

} // namespace
} // namespace quorvelle
