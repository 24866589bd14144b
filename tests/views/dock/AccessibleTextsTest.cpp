#include "support/ViewHarness.h"

#include "dock/AccessibleTexts.h"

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
    view->findChild<QQuickItem*>("result")->setProperty("text", QStringLiteral("26.85"));
    EXPECT_EQ(accessibleTextsName(view, "result"), "26.85");
    view->findChild<QQuickItem*>("field")->setProperty("text", QStringLiteral("301"));
    EXPECT_EQ(accessibleTextsName(view, "field"), "");
    texts.accessibilityActiveChanged(false);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
