#include <PellandrineCore/assistant/StandardContainment.h>
#include <PellandrineCore/assistant/WidgetLookup.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(WidgetLookupTest, FindsTheKindAPersonNames)
{
    const struct {
        const char* name;
        const char* title; // nullptr: no kind
    } cases[] = {
        // An equal title wins over the longer ones that contain it.
        {"clock", "Clock"},
        {"CLOCK", "Clock"},
        // Focus Timer and Focus Stats both contain it and are as long; the earlier one wins.
        {"focus", "Focus Timer"},
        // Both titles are inside the name; the longer one wins.
        {"CPU and Battery", "Battery"},
        {"clocks", "Clock"},
        // Spaces and tabs at the ends do not count.
        {" \tcpu\t ", "CPU"},
        // Neither case nor diacritics count in the containment.
        {"wéather", "Weather"},
        {"FOCUS TIM", "Focus Timer"},
        {"", nullptr},
        {"   ", nullptr},
        {"sundial", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<DockWidget> found = WidgetLookup::widgetNamed(QString::fromUtf8(c.name), DockWidget::allCases());
        if (!c.title) {
            EXPECT_FALSE(found.has_value()) << c.name << " found " << found->title().toStdString();
            continue;
        }
        ASSERT_TRUE(found.has_value()) << c.name;
        EXPECT_EQ(found->title(), QString::fromUtf8(c.title)) << c.name;
    }
}

TEST(WidgetLookupTest, LooksOnlyAmongTheGivenKinds)
{
    EXPECT_EQ(WidgetLookup::widgetNamed("clock", {DockWidget::worldClock, DockWidget::cpu}), DockWidget(DockWidget::worldClock));
    EXPECT_FALSE(WidgetLookup::widgetNamed("weather", {DockWidget::cpu, DockWidget::clock}).has_value());
}

TEST(WidgetLookupTest, ContainmentIgnoresCaseAndDiacriticsOnly)
{
    const StandardContainment containment(QLocale(QLocale::English));
    EXPECT_TRUE(containment.contains(u"Crème Brûlée", u"creme BRULEE"));
    EXPECT_TRUE(containment.contains(u"Desk", u"desk"));
    EXPECT_FALSE(containment.contains(u"Desk", u"desks"));
    EXPECT_FALSE(containment.contains(u"Desk", u""));
    EXPECT_FALSE(containment.contains(u"", u"desk"));
    // A long question is searched as a whole, not cut.
    const QString longText = QString(100000, QLatin1Char('x')) + QStringLiteral("Battery");
    EXPECT_TRUE(containment.contains(longText, u"battery"));
}

} // namespace
