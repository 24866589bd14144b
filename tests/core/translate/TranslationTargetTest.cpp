/*
 * Pins how a translation's target language is picked from the detected language and the preferred
 * ones. Identifiers are reduced to a base language, entries that name no language are filtered
 * from the system's list, and the first preference left is taken unless it is the detected
 * language, with "en" as the fallback.
 */
#include <PellandrineCore/translate/TranslationTarget.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(TranslationTargetTest, BaseLanguage)
{
    // Empty parts are skipped, so "-en" still gives "en"; separators alone leave an empty base.
    const struct {
        const char* identifier;
        const char* base;
    } cases[] = {
        {"", ""}, {"-", ""}, {"_-_", ""}, {"en", "en"}, {"-en", "en"}, {"EN_us", "en"},
        {"en-US", "en"}, {"zh-Hans", "zh"}, {"zh_Hant_TW", "zh"}, {"__pt--BR", "pt"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(TranslationTarget::base(QString::fromUtf8(test.identifier)), QString::fromUtf8(test.base))
            << test.identifier;
}

TEST(TranslationTargetTest, OnlyIdentifiersThatNameALanguageArePreferred)
{
    const QStringList system{"C", "C.UTF-8", "POSIX", "und", "", "de-DE", "en_US.UTF-8", "sr@latin", "fil", "x"};
    EXPECT_EQ(TranslationTarget::languagesOnly(system), (QStringList{"de-DE", "en_US.UTF-8", "sr@latin", "fil"}));
    // The filter drops "C", so the choice is made from an empty list and falls back to "en".
    EXPECT_EQ(TranslationTarget::choose(QStringLiteral("de"), TranslationTarget::languagesOnly({"C"})), "en");
}

TEST(TranslationTargetTest, ChoiceAndSameLanguage)
{
    const std::optional<QString> none;
    const struct {
        std::optional<QString> detected;
        QStringList preferred;
        // A preference comes back with its region, as spelled. Detected "zh-Hant" and preferred
        // "zh-Hans-CN" share the base "zh", so that row gives "en".
        const char* target;
    } cases[] = {
        {none, {}, "en"},
        {none, {"fr-CA", "en-US"}, "fr-CA"},
        // Only the first preferred language counts, even when the second would do.
        {QStringLiteral("fr"), {"fr-CA", "en-US"}, "en"},
        {QStringLiteral("de"), {"pt-BR"}, "pt-BR"},
        {QStringLiteral("en"), {"en-GB"}, "en"},
        {QStringLiteral("en"), {}, "en"},
        {QStringLiteral("zh-Hant"), {"zh-Hans-CN"}, "en"},
        {QStringLiteral("de"), {}, "en"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(TranslationTarget::choose(test.detected, test.preferred), QString::fromUtf8(test.target))
            << test.detected.value_or("(none)").toStdString();

    EXPECT_TRUE(TranslationTarget::isSameLanguage("zh-Hans", "zh-Hant"));
    EXPECT_TRUE(TranslationTarget::isSameLanguage("en-GB", "en"));
    EXPECT_TRUE(TranslationTarget::isSameLanguage("", "-"));
    // Bases are compared whole: "en" is only a prefix of "eng", so the two differ.
    EXPECT_FALSE(TranslationTarget::isSameLanguage("en", "eng"));
    EXPECT_FALSE(TranslationTarget::isSameLanguage("pt-BR", "es"));
}

} // namespace
