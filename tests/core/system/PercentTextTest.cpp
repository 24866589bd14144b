/*
 * Checks the text percentText() writes for a whole number of percent in a given locale: the place
 * of the sign, the space before it and the grouping of thousands. The expected texts are exact, so
 * a plain space where U+00A0 belongs fails.
 */
#include <PellandrineCore/system/PercentText.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(PercentText, TheLocalesOwnForm)
{
    const struct {
        QLocale locale;
        // Already in percent, not a fraction: 96 gives "96%", and values above 100 or below 0 are
        // written as they are, not clamped.
        qint64 percent;
        const char16_t* text;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 96, u"96%"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 1500, u"1,500%"},
        {QLocale(QLocale::English, QLocale::UnitedStates), -3, u"-3%"},
        // German and French keep the sign apart by a space that does not break.
        {QLocale(QLocale::German, QLocale::Germany), 96, u"96\u00A0%"},
        {QLocale(QLocale::German, QLocale::Germany), 1500, u"1.500\u00A0%"},
        {QLocale(QLocale::French, QLocale::France), 96, u"96\u00A0%"},
        {QLocale(QLocale::French, QLocale::France), 0, u"0\u00A0%"},
        {QLocale(QLocale::Japanese, QLocale::Japan), 96, u"96%"},
        {QLocale::c(), 96, u"96%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentText(c.percent, c.locale), QString::fromUtf16(c.text))
            << c.locale.name().toStdString() << " " << c.percent;
}

TEST(PercentText, AnotherLocaleAfterTheFirst)
{
    // The formatter kept for one locale never writes another's.
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(percentText(7, german), QStringLiteral("7\u00A0%"));
    EXPECT_EQ(percentText(7, english), QStringLiteral("7%"));
    // Going back to German after English matters: two calls alone would not show a formatter left
    // over from the second locale.
    EXPECT_EQ(percentText(7, german), QStringLiteral("7\u00A0%"));
}

} // namespace
