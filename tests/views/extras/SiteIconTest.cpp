/*
 * Checks the two looks of a site's icon: a coloured letter tile while the cache has nothing for
 * the host, and the cached picture on a pale tile once it has. The fixture runs a cache over a
 * temporary folder, and a test writes icon files there before it shows the host that needs them.
 * State is read from named child items and properties of the loaded QML, and in one case from the
 * pixels of a grabbed picture.
 */
#include "support/FakeScheduler.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "extras/FaviconCache.h"

#include <QtCore/QBuffer>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

// A site's icon over a cache whose folder the test fills; no site is ever asked.
struct SiteIconFixture {
    TempHome home;
    QString folder = home.path(QStringLiteral("Favicons"));
    FakeScheduler scheduler;
    // Built from the folder and the scheduler, so it is declared after both. The view gets a bare
    // pointer to it; the harness below goes first, as members are destroyed in reverse order.
    FaviconCache icons{folder, scheduler, [](const QString&) { return QUrl(); }};
    ViewHarness harness;

    void storeIcon(const QString& host, const QColor& colour)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        home.write(QStringLiteral("Favicons/") + host + QStringLiteral(".ico"), buffer.data());
    }
    QQuickItem* show(const QString& host, double size, const QString& screenshot)
    {
        QQuickItem* icon = harness.load(
            "SiteIcon", {{"host", host}, {"icons", QVariant::fromValue(&icons)}, {"size", size}});
        if (icon)
            harness.render(icon, QStringLiteral("extras-site-icon-") + screenshot, QSize(int(size), int(size)));
        return icon;
    }
};

// Palette order: blue, purple, pink, orange, teal, indigo, green, red (the bar's system colours).
TEST(SiteIcon, LetterTileInTheHostsColourUntilTheIconArrives)
{
    SiteIconFixture f;
    const struct {
        const char* host;
        const char* letter;
        const char* colour;
    } cases[] = {
        {"ab", "A", "#ff9f0a"},
        {"a", "A", "#bf5af2"},
        {"", "?", "#0a84ff"},
    };
    // The three tints fit the sum of the character codes modulo eight as palette index: "ab" gives
    // 97 + 98 = 195, index 3, orange; "a" gives 97, index 1, purple; the empty host gives 0, blue.
    for (const auto& c : cases) {
        QQuickItem* icon = f.show(QString::fromUtf8(c.host), 30, QStringLiteral("letter-") + QString::fromUtf8(c.host));
        ASSERT_NE(icon, nullptr) << f.harness.messages().join('\n').toStdString();
        EXPECT_EQ(textOfChild(icon, "letter").toStdString(), c.letter);
        EXPECT_EQ(icon->property("tint").value<QColor>(), QColor(QString::fromLatin1(c.colour))) << c.host;
        EXPECT_TRUE(REQUIRED(itemNamed(icon, "letterTile"))->isVisible());
        EXPECT_DOUBLE_EQ(REQUIRED(itemNamed(icon, "letterTile"))->property("radius").toDouble(), 30 * 0.27);
        EXPECT_EQ(REQUIRED(itemNamed(icon, "letter"))->property("font").value<QFont>().pixelSize(), int(30 * 0.45));
    }

    // The icon of a host comes from the cache's folder; the letter gives way to it on white.
    f.storeIcon(QStringLiteral("example.org"), Qt::red);
    QQuickItem* icon = f.show(QStringLiteral("example.org"), 60, QStringLiteral("image"));
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon->property("showsImage").toBool(); }, 20'000));
    EXPECT_FALSE(REQUIRED(itemNamed(icon, "letterTile"))->isVisible());
    QQuickItem* image = itemNamed(icon, "image");
    // The picture takes 36 of the 60 units and is centred, which leaves (60 - 36) / 2 = 12 on the
    // left.
    EXPECT_DOUBLE_EQ(image->width(), 36);
    EXPECT_DOUBLE_EQ(image->x(), 12);
    EXPECT_EQ(
        REQUIRED(itemNamed(icon, "imageTile"))->property("color").value<QColor>(), QColor::fromRgbF(1, 1, 1, 0.92f));
    const QImage drawn(f.harness.grab(QStringLiteral("extras-site-icon-image")));
    ASSERT_FALSE(drawn.isNull());
    // The grab may have more pixels than the item has units, so the sample points are scaled: 30
    // is the middle of the picture, and 8 lies left of its edge at 12, on the pale tile.
    const double scale = drawn.width() / 60.0;
    EXPECT_EQ(QColor(drawn.pixel(int(30 * scale), int(30 * scale))), QColor(Qt::red));
    EXPECT_GT(QColor(drawn.pixel(int(8 * scale), int(30 * scale))).lightnessF(), 0.85);
}

TEST(SiteIcon, ANewHostAsksForItsOwnIcon)
{
    SiteIconFixture f;
    f.storeIcon(QStringLiteral("second.example"), Qt::green);
    QQuickItem* icon = f.show(QStringLiteral("first.example"), 30, QStringLiteral("rehost"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(textOfChild(icon, "letter"), "F");
    icon->setProperty("host", QStringLiteral("second.example"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon->property("showsImage").toBool(); }, 20'000));
    // And back: a host without an icon draws its letter again.
    icon->setProperty("host", QStringLiteral("third.example"));
    // No wait here: the old picture must be gone as soon as the host changes, or the new host
    // would wear another site's icon.
    EXPECT_FALSE(icon->property("showsImage").toBool());
    EXPECT_EQ(textOfChild(icon, "letter"), "T");
}

} // namespace
