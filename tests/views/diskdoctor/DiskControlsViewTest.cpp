/*
 * Loads one QML sheet that holds the disk controls in their different looks, draws it through the
 * harness, then inspects the live items. One test reads sizes, colours and symbol names; the other
 * sends real mouse events and reads the click counters declared on the sheet's root. Items are
 * found by object name or shown text, so the names in the sheet and in the lookups must change
 * together. Rendering comes before any measuring or clicking, because the mouse helper sends its
 * events to the window the control sits in.
 */
#include "support/ItemTree.h"
#include "support/ViewHarness.h"

#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {

// Every control in each of its looks, with a click counter per button.
const char* const kDiskControlsSheet = R"(
import QtQuick
import Quorvelle
Rectangle {
    color: Qt.rgba(0.06, 0.06, 0.06, 1)
    width: 620; height: 330
    property int bigClicks: 0
    property int pillClicks: 0
    property int checkClicks: 0
    Column {
        x: 20; y: 20; spacing: 14
        Row {
            spacing: 12
            BigButton { objectName: "bigShort"; title: "Scan"; onClicked: bigClicks++ }
            BigButton { objectName: "bigLong"; title: "Move 12.34 GB of old downloads to Trash" }
        }
        Row {
            spacing: 12
            PillButton { objectName: "pillPrimary"; title: "Move to Trash"; systemImage: "trash.fill"; isPrimary: true; onClicked: pillClicks++ }
            PillButton { objectName: "pillSecondary"; title: "Cancel" }
            PillButton { title: "Open Trash"; systemImage: "trash" }
            SmallButton { objectName: "small"; anchors.verticalCenter: parent.verticalCenter; title: "Reveal"; systemImage: "folder" }
            TextButton { objectName: "text"; anchors.verticalCenter: parent.verticalCenter; title: "Open" }
        }
        Row {
            spacing: 16
            CheckBox { objectName: "checked"; checkState: Qt.Checked; onClicked: checkClicks++ }
            CheckBox { objectName: "mixed"; checkState: Qt.PartiallyChecked }
            CheckBox { objectName: "unchecked"; checkState: Qt.Unchecked }
            RiskBadge { objectName: "safe"; risk: "safe" }
            RiskBadge { objectName: "review"; risk: "review" }
            RiskBadge { objectName: "careful"; risk: "careful" }
        }
        Row {
            spacing: 16
            BuddyBadge { objectName: "badge22"; size: 22 }
            BuddyBadge { objectName: "badge30"; size: 30; symbol: "apple.intelligence" }
            BuddyBadge { size: 96 }
        }
    }
}
)";

// Finds the icon inside a control by its shape rather than by object name: a declared "name"
// property, a valid "size", and a class name that begins with "Symbol". A prefix is compared
// because QML adds a generated suffix to the class names of its types. Gives the first match, or
// null when there is none.
QQuickItem* diskControlsSymbol(QQuickItem* control)
{
    const QList<QQuickItem*> found = itemsWhere(control, [](QQuickItem* item) {
        return item->metaObject()->indexOfProperty("name") >= 0 && item->property("size").isValid()
            && QByteArray(item->metaObject()->className()).startsWith("Symbol");
    });
    return found.value(0);
}

// Takes the point in the control's own coordinates and maps it to the scene, rounded to whole
// pixels. The control must already be in a window.
void diskControlsClick(QQuickItem* control, QPointF at)
{
    QTest::mouseClick(control->window(), Qt::LeftButton, {}, control->mapToScene(at).toPoint());
}

} // namespace

// A new fixture is built for each test and each test loads the sheet again, so click counters
// start at zero.
class DiskControlsViewTest : public testing::Test {
protected:
    // Outlives the root item, which each test holds in a local pointer that is released when the
    // test body ends.
    ViewHarness harness;
};

TEST_F(DiskControlsViewTest, SizesColoursAndSymbolsOfEveryControl)
{
    std::unique_ptr<QQuickItem> root(harness.load(QString::fromUtf8(kDiskControlsSheet)));
    ASSERT_NE(root, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(root.get(), "disk-controls", QSize(620, 330)).isEmpty());

    // A short title keeps the 220 frame plus 24 on each side; a long one widens the button.
    EXPECT_EQ(REQUIRED(itemNamed(root.get(), "bigShort"))->width(), 268);
    EXPECT_EQ(REQUIRED(itemNamed(root.get(), "bigShort"))->height(), 46);
    EXPECT_GT(REQUIRED(itemNamed(root.get(), "bigLong"))->width(), 268);
    EXPECT_EQ(REQUIRED(itemNamed(root.get(), "pillSecondary"))->height(), 32);
    EXPECT_EQ(REQUIRED(itemNamed(root.get(), "small"))->height(), 20);

    // Secondary pill: primary text on white at 10 %; primary: white on the accent.
    QQuickItem* cancel = itemWithText(itemNamed(root.get(), "pillSecondary"), "Cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_GT(cancel->property("color").value<QColor>().alphaF(), 0.9);
    // This pill sets no systemImage; its symbol item still exists but is hidden, so the check is
    // on visibility, not on null.
    EXPECT_EQ(diskControlsSymbol(itemNamed(root.get(), "pillSecondary"))->isVisible(), false);
    EXPECT_EQ(REQUIRED(itemWithText(itemNamed(root.get(), "pillPrimary"), "Move to Trash"))
                  ->property("color")
                  .value<QColor>(),
        QColor("white"));

    struct CheckCase {
        const char* name;
        const char* symbol;
        QColor colour;
    };
    const CheckCase checks[] = {
        {"checked", "checkmark.circle.fill", QColor("#0a84ff")},
        {"mixed", "minus.circle.fill", QColor("#0a84ff")},
        {"unchecked", "circle", QColor::fromRgbF(1, 1, 1, 0.3)},
    };
    for (const CheckCase& c : checks) {
        SCOPED_TRACE(c.name);
        // Looked up in two steps because the symbol has the same object name in all three boxes;
        // searching from the root could not tell them apart.
        QQuickItem* symbol = itemNamed(itemNamed(root.get(), c.name), "checkSymbol");
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->property("name").toString(), c.symbol);
        // Compared as eight bits per channel, since QColor's own equality looks at its finer
        // stored channels and could tell apart an alpha of 0.3 that came by another route.
        EXPECT_EQ(symbol->property("color").value<QColor>().rgba(), c.colour.rgba());
    }

    struct RiskCase {
        const char* name;
        const char* label;
        QColor colour;
    };
    const RiskCase risks[] = {
        {"safe", "Safe", QColor("#30d158")},
        {"review", "Review", QColor("#ffd60a")},
        {"careful", "Careful", QColor("#ff9f0a")},
    };
    for (const RiskCase& r : risks) {
        SCOPED_TRACE(r.name);
        // Finding the label by its text checks the wording too: a badge with another label gives
        // null here.
        QQuickItem* label = itemWithText(itemNamed(root.get(), r.name), r.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->property("color").value<QColor>(), r.colour);
        const QColor fill = REQUIRED(itemNamed(root.get(), r.name))->property("color").value<QColor>();
        EXPECT_NEAR(fill.alphaF(), 0.14, 0.01);
    }

    // The symbol is 0.42 of the badge size: 22 * 0.42 = 9.24 and 30 * 0.42 = 12.6.
    EXPECT_NEAR(diskControlsSymbol(itemNamed(root.get(), "badge22"))->property("size").toReal(), 9.24, 1e-9);
    EXPECT_NEAR(diskControlsSymbol(itemNamed(root.get(), "badge30"))->property("size").toReal(), 12.6, 1e-9);
    // The sheet gives this badge no symbol, so this is the default one.
    EXPECT_EQ(diskControlsSymbol(itemNamed(root.get(), "badge22"))->property("name").toString(), "face.smiling");
}

TEST_F(DiskControlsViewTest, ClicksCountOnceAndOnlyInsideTheCapsule)
{
    std::unique_ptr<QQuickItem> root(harness.load(QString::fromUtf8(kDiskControlsSheet)));
    ASSERT_NE(root, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(root.get(), "disk-controls-clicks", QSize(620, 330)).isEmpty());

    QQuickItem* pill = itemNamed(root.get(), "pillPrimary");
    diskControlsClick(pill, QPointF(pill->width() / 2, pill->height() / 2));
    EXPECT_EQ(root->property("pillClicks").toInt(), 1);
    // The corner of the bounding box lies outside the capsule.
    diskControlsClick(pill, QPointF(1, 1));
    // At a height of 32 the round end has radius 16 and its centre at (16, 16). The point (1, 1)
    // is about 21 away from it, so it is outside and the count stays at 1.
    EXPECT_EQ(root->property("pillClicks").toInt(), 1);
    // Near the end of the straight edge, inside.
    diskControlsClick(pill, QPointF(pill->width() / 2, 2));
    EXPECT_EQ(root->property("pillClicks").toInt(), 2);

    QQuickItem* big = itemNamed(root.get(), "bigShort");
    diskControlsClick(big, QPointF(big->width() / 2, big->height() / 2));
    EXPECT_EQ(root->property("bigClicks").toInt(), 1);
    QQuickItem* check = itemNamed(root.get(), "checked");
    diskControlsClick(check, QPointF(8, 8));
    EXPECT_EQ(root->property("checkClicks").toInt(), 1);
    // The box does not change itself: the host owns the state.
    EXPECT_EQ(check->property("checkState").toInt(), int(Qt::Checked));

    // Held down, the button shrinks towards its press scale; released, it comes back.
    const QPoint centre = big->mapToScene(QPointF(big->width() / 2, big->height() / 2)).toPoint();
    // The scale sits on the item two levels above the text, so this lookup depends on how the
    // button nests its content.
    QQuickItem* label = REQUIRED(itemWithText(big, "Scan"))->parentItem()->parentItem();
    // A press without a release keeps the button held while its scale is polled.
    QTest::mousePress(big->window(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->scale() < 0.96; }, 20000)) << label->scale();
    // Released at the point computed before the press, still inside the button, so the pair counts
    // as a click.
    QTest::mouseRelease(big->window(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return qAbs(label->scale() - 1) < 0.002; }, 20000)) << label->scale();
    // One from the earlier click and one from this press and release.
    EXPECT_EQ(root->property("bigClicks").toInt(), 2);
}
