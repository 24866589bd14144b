#include <PellandrineCore/clipboard/SearchFold.h>
#include <PellandrineCore/dock/DockWidget.h>
#include <PellandrineCore/dock/GallerySection.h>

#include <QtCore/QLocale>
#include <QtCore/QSet>

#include <gtest/gtest.h>

using pellandrine::DockWidget;
using pellandrine::GallerySection;
using pellandrine::SearchFold;

namespace {

QStringList names(const QList<GallerySection>& sections)
{
    QStringList list;
    for (const GallerySection& section : sections)
        list << section.name;
    return list;
}

QList<GallerySection> search(const QString& query)
{
    SearchFold fold{QLocale(QLocale::English, QLocale::UnitedStates)};
    return GallerySection::sections(query, fold);
}

bool holds(const QList<GallerySection>& sections, DockWidget widget)
{
    for (const GallerySection& section : sections)
        if (section.widgets.contains(widget))
            return true;
    return false;
}

TEST(WidgetGalleryTest, AnEmptySearchListsTenCategoriesHoldingEveryKindOnce)
{
    const QList<GallerySection> sections = search(QString());
    EXPECT_EQ(names(sections),
        (QStringList{"AI", "Productivity", "Text Tools", "Developer", "Time", "Weather", "Focus", "System", "Media",
                     "Info & Fun"}));
    const int sizes[] = {4, 19, 9, 8, 20, 10, 9, 22, 2, 2};
    QSet<int> seen;
    for (int i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(sections[i].widgets.size(), sizes[i]) << sections[i].name.toStdString();
        int previous = -1;
        for (const DockWidget widget : sections[i].widgets) {
            EXPECT_GT(int(widget.kind()), previous) << "catalogue order";
            previous = int(widget.kind());
            EXPECT_EQ(widget.galleryCategory(), sections[i].name);
            seen.insert(int(widget.kind()));
        }
    }
    EXPECT_EQ(seen.size(), DockWidget::count);
    EXPECT_EQ(sections[1].widgets.first(), DockWidget::clipboard);
    EXPECT_EQ(sections[4].widgets.last(), DockWidget::alarm);
}

TEST(WidgetGalleryTest, SearchMatchesTitleCategoryOrDescriptionIgnoringCaseAndDiacritics)
{
    // The category name keeps the whole Weather section.
    const QList<GallerySection> weather = search("Weather");
    ASSERT_TRUE(names(weather).contains("Weather"));
    EXPECT_EQ(weather[names(weather).indexOf("Weather")].widgets.size(), 10);

    struct Case {
        const char16_t* query;
        DockWidget kept;
        bool isKept;
    };
    const Case cases[] = {
        {u"CLOCK", DockWidget::clock, true},        // case
        {u"clöck", DockWidget::analogClock, true},  // diacritics
        {u"Dével", DockWidget::gitStatus, true},    // the category "Developer"
        {u"loc", DockWidget::clock, true},          // inside a word
        {u"Clock ", DockWidget::clock, false},      // nothing is trimmed
        {u"clock", DockWidget::cpu, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(holds(search(QString::fromUtf16(c.query)), c.kept), c.isKept)
            << QString::fromUtf16(c.query).toStdString() << " " << c.kept.rawValue().toStdString();

    // A single space is a search of its own: kinds with a space in one of their texts.
    const QList<GallerySection> spaced = search(" ");
    EXPECT_TRUE(holds(spaced, DockWidget::analogClock));
    EXPECT_TRUE(names(spaced).contains("Info & Fun"));
}

TEST(WidgetGalleryTest, ASearchNothingContainsLeavesNoSection)
{
    EXPECT_TRUE(search("xyzzy-quux").isEmpty());
}

TEST(WidgetGalleryTest, CategorySymbols)
{
    EXPECT_EQ(DockWidget::categorySymbol(u"AI"), "sparkles");
    EXPECT_EQ(DockWidget::categorySymbol(u"Developer"), "hammer");
    EXPECT_EQ(DockWidget::categorySymbol(u"Info & Fun"), "newspaper");
    EXPECT_EQ(DockWidget::categorySymbol(u"System"), "cpu");
    EXPECT_EQ(DockWidget::categorySymbol(u"Nonsense"), "cpu");
}

TEST(WidgetGalleryTest, DragPayloadsNameExactlyOneKind)
{
    EXPECT_EQ(DockWidget(DockWidget::worldClock).dragPayload(), "widget:worldClock");
    for (const DockWidget widget : DockWidget::allCases())
        EXPECT_EQ(DockWidget::fromDragPayload(widget.dragPayload()), widget);

    const QString refused[] = {
        "widget:" + QString(10000, 'a'),
        "widget:" + QString(10000, 'a') + "clock",
        "widget:sundial",
        "widget:",
        "widget: clock",
        "widget:clock ",
        "widget:Clock",
        "Widget:clock",
        "clock",
        "",
    };
    for (const QString& text : refused)
        EXPECT_EQ(DockWidget::fromDragPayload(text), std::nullopt) << text.left(40).toStdString();
}

} // namespace
