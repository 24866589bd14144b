#include "support/ViewHarness.h"

#include "shell/NativeMenuLook.h"

#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>

#include <gtest/gtest.h>

using quorvelle::NativeMenuLook;

namespace {

QPalette paletteOf(const QColor& window, const QColor& text)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

// Our look goes only where nothing of the desktop's styles menus: Qt's own styles in Qt's light
// palette. A desktop style, or a dark palette the desktop hands over, stays.
TEST(NativeMenuLookTest, OnlyQtsStockLightMenusTakeOurLook)
{
    const QPalette light = paletteOf(QColor(0xef, 0xef, 0xef), Qt::black);
    const QPalette dark = paletteOf(QColor(0x31, 0x36, 0x3b), Qt::white);
    struct Case {
        const char* style;
        QPalette palette;
        bool ours;
    };
    const Case cases[] = {
        {"Fusion", light, true},
        {"fusion", light, true},
        {"Windows", light, true},
        {"Fusion", dark, false},
        {"Breeze", light, false},
        {"kvantum", dark, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeMenuLook::needsOwnLook(QString::fromLatin1(c.style), c.palette), c.ours) << c.style;
}

// A menu made after the look is applied, as a tile's context menu is, draws on the panels' dark
// card with light text, and its highlighted line in the accent blue.
TEST(NativeMenuLookTest, MenusMadeLaterAreDark)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const QPalette before = QApplication::palette();
    ASSERT_TRUE(NativeMenuLook::needsOwnLook(app->style()->name(), before))
        << "the tests run in Qt's stock look: " << app->style()->name().toStdString();
    ASSERT_TRUE(NativeMenuLook::apply(*app));
    // Nothing but menus changes.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), before.color(QPalette::Window));

    QMenu menu;
    menu.addAction(QStringLiteral("Remove from Bar"));
    QAction* customize = menu.addAction(QStringLiteral("Customize Bar…"));
    menu.setActiveAction(customize);
    menu.ensurePolished();
    menu.adjustSize();
    EXPECT_LT(menu.palette().color(QPalette::Window).lightnessF(), 0.2);
    EXPECT_GT(menu.palette().color(QPalette::WindowText).lightnessF(), 0.85);
    const QImage picture = menu.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(testing_support::ViewHarness::screenshotPath(QStringLiteral("bar-tile-menu.png"))));
    // Its background, beside the first line's text, and the highlighted second line.
    const QRect first = menu.actionGeometry(menu.actions().first());
    const QRect second = menu.actionGeometry(customize);
    const QColor ground = picture.pixelColor(first.right() - 4, first.center().y());
    const QColor highlighted = picture.pixelColor(second.right() - 4, second.center().y());
    EXPECT_LT(ground.lightnessF(), 0.25) << ground.name().toStdString();
    EXPECT_GT(highlighted.blue(), 180) << highlighted.name().toStdString();
    EXPECT_LT(highlighted.red(), 60) << highlighted.name().toStdString();
}

} // namespace
