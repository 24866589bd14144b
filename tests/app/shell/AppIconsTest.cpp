/*
 * Checks AppIcons against a fake source whose installed map supplies icons and whose lookups map
 * counts requests by id. Icons are compared by cacheKey, which copies of one QIcon share, so equal
 * keys mean the same icon came back and not just a similar one. The fallback needs no source and
 * is judged by its pixels.
 */
#include "support/FakeAppIconSource.h"

#include "dock/kit/AppIcons.h"

#include <QtGui/QPixmap>

#include <gtest/gtest.h>

using namespace quorvelle;
using testing_support::FakeAppIconSource;

namespace {

TEST(AppIconsTest, EachIdIsLookedUpOnceAndUnknownOnesKeepTheFallback)
{
    FakeAppIconSource source;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    source.installed.insert("org.gnome.Nautilus", QIcon(red));
    AppIcons icons(source);

    const QIcon first = icons.appIcon("org.gnome.Nautilus");
    EXPECT_EQ(icons.appIcon("org.gnome.Nautilus").cacheKey(), first.cacheKey());
    EXPECT_EQ(first.cacheKey(), source.installed.value("org.gnome.Nautilus").cacheKey());

    const QIcon missing = icons.appIcon("org.example.Missing");
    EXPECT_FALSE(missing.isNull());
    EXPECT_EQ(missing.cacheKey(), AppIcons::fallbackIcon().cacheKey());
    // Installed later, it still shows the fallback: the first answer is kept.
    source.installed.insert("org.example.Missing", QIcon(red));
    EXPECT_EQ(icons.appIcon("org.example.Missing").cacheKey(), missing.cacheKey());

    // Both ids were asked for twice above, so a count of 1 shows the fallback is remembered just
    // as a found icon is.
    EXPECT_EQ(source.lookups.value("org.gnome.Nautilus"), 1);
    EXPECT_EQ(source.lookups.value("org.example.Missing"), 1);
}

TEST(AppIconsTest, TheFallbackDrawsTheSymbol)
{
    const QImage image = AppIcons::fallbackIcon().pixmap(64, 64).toImage();
    ASSERT_FALSE(image.isNull());
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    // The lower bound rejects a blank picture, the upper one a completely filled square.
    EXPECT_GT(painted, 50);
    EXPECT_LT(painted, image.width() * image.height());
}

} // namespace
