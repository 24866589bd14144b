#include "support/ItemTree.h"
#include "support/ViewHarness.h"

#include "dock/kit/AccessibleTexts.h"

#include <QtGui/QAccessible>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlProperty>
#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

using quorvelle::AccessibleTexts;
using testing_support::ViewHarness;

namespace {

// The item's accessible name, which a screen reader reads as its name.
std::string accessibleTextsName(QQuickItem* view, const char* name)
{
    auto* item = view->findChild<QQuickItem*>(name);
    if (!item)
        return "<missing>";
    return QQmlProperty::read(item, QStringLiteral("Accessible.name"), qmlContext(item)).toString().toStdString();
}

// A panel's label, its converted result (the tool panels' own result text and a plain read-only
// TextEdit), one whose file names it, and a field the user types into.
constexpr const char* kAccessibleTextsPanel = R"(
import QtQuick
import Quorvelle
Column {
    width: 300
    Text { objectName: "label"; text: "Temp" }
    PanelResultText { objectName: "result"; width: 300; text: "80.33" }
    TextEdit { objectName: "answer"; width: 300; readOnly: true; text: "Bonjour" }
    TextEdit { objectName: "named"; width: 300; readOnly: true; text: "12"; Accessible.name: "Total" }
    TextEdit { objectName: "field"; width: 300; text: "300" }
}
)";

// The texts a user reads are read by a screen reader too, as text (a shown result included, not as
// a filler it skips), and follow their text; what the user types is a field's value, never its
// name.
TEST(AccessibleTextsTest, ReadOnlyResultsReadAsTheirTextAndFieldsDoNot)
{
    ViewHarness harness;
    QQuickItem* view = harness.load(kAccessibleTextsPanel);
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(view, "accessible-texts", QSize(300, 200)).isEmpty());
    AccessibleTexts texts;
    texts.accessibilityActiveChanged(true);

    const struct {
        const char* item;
        const char* name;
        bool readsAsText;
    } cases[] = {{"label", "Temp", true},
                 {"result", "80.33", true},
                 {"answer", "Bonjour", true},
                 {"named", "Total", true},
                 {"field", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(accessibleTextsName(view, c.item), c.name);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view->findChild<QQuickItem*>(c.item));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role() == QAccessible::StaticText, c.readsAsText) << accessible->role();
    }
    REQUIRED(view->findChild<QQuickItem*>("result"))->setProperty("text", QStringLiteral("26.85"));
    EXPECT_EQ(accessibleTextsName(view, "result"), "26.85");
    REQUIRED(view->findChild<QQuickItem*>("field"))->setProperty("text", QStringLiteral("301"));
    EXPECT_EQ(accessibleTextsName(view, "field"), "");
    texts.accessibilityActiveChanged(false);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Texts whose own files bind their names to a value that is not there yet when the text is first
// exposed: one on the screen from the start, one a Loader makes later (as a tile is made).
constexpr const char* kAccessibleTextsLateNames = R"(
import QtQuick
Column {
    id: root
    property string unit: ""
    property bool loaded: false
    width: 300
    Text { objectName: "early"; text: "Temp"; Accessible.name: root.unit }
    Loader {
        active: root.loaded
        sourceComponent: Text { objectName: "late"; text: "12"; Accessible.name: root.unit === "" ? "" : "12 " + root.unit }
    }
}
)";

// A name its own binding gives later wins over the text that stood in for it, and follows the
// binding from then on; the text standing in does not come back as the text changes.
TEST(AccessibleTextsTest, NamesBoundLaterFollowTheirBindings)
{
    ViewHarness harness;
    QQuickItem* view = harness.load(kAccessibleTextsLateNames);
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(view, "accessible-texts-late-names", QSize(300, 60)).isEmpty());
    AccessibleTexts texts;
    texts.accessibilityActiveChanged(true);
    EXPECT_EQ(accessibleTextsName(view, "early"), "Temp");

    view->setProperty("unit", QStringLiteral("°C"));
    EXPECT_EQ(accessibleTextsName(view, "early"), "°C");
    REQUIRED(view->findChild<QQuickItem*>("early"))->setProperty("text", QStringLiteral("Temperature"));
    EXPECT_EQ(accessibleTextsName(view, "early"), "°C");

    view->setProperty("loaded", true);
    EXPECT_EQ(accessibleTextsName(view, "late"), "12 °C");
    view->setProperty("unit", QStringLiteral("K"));
    EXPECT_EQ(accessibleTextsName(view, "early"), "K");
    EXPECT_EQ(accessibleTextsName(view, "late"), "12 K");
    texts.accessibilityActiveChanged(false);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
