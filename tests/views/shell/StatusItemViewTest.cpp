/*
 * Renders the menu bar icon and its menu off screen, checks the pixels and saves the pictures as
 * PNG files. The icon test draws four labels through MenuBarIcon::render, measures each enlarged
 * picture with drawnBounds and whitePixels, and pastes the same labels onto one sheet with a dark
 * and a light row. The menu test builds MenuContent over an AppModel on fake services and grabs
 * the menu twice, the second time under a light palette. That palette belongs to the whole
 * application, so the test has to put the old one back.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "dock/AppModel.h"
#include "shell/MenuBarIcon.h"
#include "shell/MenuContent.h"
#include "shell/SuperKeyName.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

using pellandrine::MenuBarLabel;
using quorvelle::MenuBarIcon;

namespace {

QString screenshot(const QString& name)
{
    return testing_support::ViewHarness::screenshotPath(name);
}

// The box around every pixel drawn with some opacity.
QRect drawnBounds(const QImage& image)
{
    // Starts as a null rectangle, and uniting that with a pixel's box gives the box itself. An
    // alpha of 40 or less counts as empty, so faint antialiased edges don't widen the result; a
    // blank image returns the null rectangle.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 40)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int whitePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    // QRect's bottom and right are the last row and column inside it, hence the inclusive
    // comparisons. A null area has its right at -1 and counts nothing.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == qRgba(255, 255, 255, 255))
                ++count;
    return count;
}

TEST(StatusItemViewTest, TheLabelIsDrawnIntoTheIconAtEachState)
{
    const struct {
        const char* name;
        MenuBarLabel label;
    } states[] = {
        {"idle", MenuBarLabel::forCounts(0, 0)},
        {"working", MenuBarLabel::forCounts(0, 3)},
        {"needs-input", MenuBarLabel::forCounts(2, 5)},
        {"many", MenuBarLabel::forCounts(0, 128)},
    };
    // Each state on a dark and a light panel, at the size panels use and enlarged.
    QImage sheet(4 * 96, 2 * 96, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the two fills below cover all 384 by 192 of them before
    // anything else is drawn.
    QPainter painter(&sheet);
    painter.fillRect(0, 0, sheet.width(), 96, QColor("#1c1c1e"));
    painter.fillRect(0, 96, sheet.width(), 96, QColor("#e8e8ea"));
    for (int i = 0; i < 4; ++i) {
        const QImage large = MenuBarIcon::render(states[i].label, 64);
        const QImage small = MenuBarIcon::render(states[i].label, 22);
        ASSERT_TRUE(large.save(screenshot(QStringLiteral("status-item-%1.png").arg(states[i].name))));
        // The dark tray takes the light ink, the light tray the dark one.
        for (int row = 0; row < 2; ++row) {
            const MenuBarIcon::Ink ink = row == 0 ? MenuBarIcon::Ink::light : MenuBarIcon::Ink::dark;
            // Both sizes are centred in their 96 pixel column: 16 + 32 and 37 + 11 are both 48.
            // Downwards the large picture takes rows 4 to 67 of the cell and the small one rows 70
            // to 91.
            painter.drawImage(i * 96 + 16, row * 96 + 4, MenuBarIcon::render(states[i].label, 64, ink));
            painter.drawImage(i * 96 + 37, row * 96 + 70, MenuBarIcon::render(states[i].label, 22, ink));
        }

        const QRect drawn = drawnBounds(large);
        EXPECT_GT(whitePixels(large, drawn), 200) << states[i].name;
        // Nothing is cut off at the picture's edges.
        EXPECT_GT(drawn.left(), 0) << states[i].name;
        EXPECT_LT(drawn.right(), 63) << states[i].name;
        if (!states[i].label.count) {
            // The symbol alone stands in the middle.
            EXPECT_NEAR(drawn.center().x(), 32, 3);
            EXPECT_GT(drawn.width(), 40);
        } else {
            // The count is drawn beside the symbol, in the right part of the picture.
            EXPECT_GT(whitePixels(large, QRect(44, 0, 18, 64)), 30) << states[i].name;
        }
    }
    painter.end();
    ASSERT_TRUE(sheet.save(screenshot(QStringLiteral("status-item-states.png"))));

    // The symbols tell the states apart even without their counts.
    EXPECT_NE(MenuBarIcon::render(MenuBarLabel::forCounts(1, 0), 32), MenuBarIcon::render(MenuBarLabel::forCounts(0, 1), 32));
    EXPECT_NE(MenuBarIcon::render(MenuBarLabel::forCounts(0, 2), 32), MenuBarIcon::render(MenuBarLabel::forCounts(0, 3), 32));
    const QIcon icon = MenuBarIcon::icon(MenuBarLabel::forCounts(0, 0));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(22, 22)));
}

TEST(StatusItemViewTest, TheMenu)
{
    testing_support::TempHome home;
    testing_support::FakePlatform fakes(home);
    const quorvelle::Platform& p = fakes.platform;
    quorvelle::AppModel model({*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
    quorvelle::SuperKeyName superKey;
    // Installed before the menu is built, so texts translated during the building pass through it.
    // Its destruction at the end of the test also takes it out of the application.
    QCoreApplication::installTranslator(&superKey);
    quorvelle::MenuContent content(model);
    content.setWorkingCount(2);
    model.setPinnedProfileID(model.profiles().last().id);
    QMenu& menu = content.menu();
    menu.adjustSize();
    const QImage image = menu.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.height(), 14 * 16);
    ASSERT_TRUE(image.save(screenshot(QStringLiteral("status-menu.png"))));

    // On a light desktop: the tray's picture in dark ink, and the menu under it with the profile
    // choices as radio items.
    const QPalette original = QApplication::palette();
    QPalette light = original;
    light.setColor(QPalette::Window, QColor("#efefef"));
    light.setColor(QPalette::WindowText, QColor("#1d1d1f"));
    light.setColor(QPalette::Base, QColor("#ffffff"));
    light.setColor(QPalette::Text, QColor("#1d1d1f"));
    QApplication::setPalette(light);
    const MenuBarIcon::Ink ink = MenuBarIcon::inkFor(QApplication::palette());
    EXPECT_EQ(ink, MenuBarIcon::Ink::dark);
    menu.adjustSize();
    const QImage lightMenu = menu.grab().toImage();
    QImage tray(qMax(lightMenu.width() + 40, 320), lightMenu.height() + 40, QImage::Format_ARGB32);
    tray.fill(QColor("#d9d9dc"));
    QPainter trayPainter(&tray);
    trayPainter.fillRect(0, 0, tray.width(), 28, QColor("#f5f5f7"));
    trayPainter.drawImage(tray.width() - 60, 3, MenuBarIcon::render(MenuBarLabel::forCounts(0, 2), 22, ink));
    // The menu ends 30 pixels short of the tray's right edge: a 300 pixel menu gives a 340 pixel
    // tray and starts at x = 10. Starting at y = 32, it leaves 8 pixels below.
    trayPainter.drawImage(tray.width() - 60 - lightMenu.width() + 30, 32, lightMenu);
    trayPainter.end();
    // Restored before the assertion below, which on failure would leave the test with the light
    // palette still set for later ones.
    QApplication::setPalette(original);
    ASSERT_TRUE(tray.save(screenshot(QStringLiteral("status-menu-light-tray.png"))));
}

} // namespace
