#include <PellandrineCore/assistant/ModelText.h>

#include <gtest/gtest.h>

using pellandrine::modelPlainText;

TEST(ModelText, MarkdownMarkersGoAndTheWordsStay)
{
    const struct {
        const char* markdown;
        const char* shown;
    } cases[] = {
        {"**Tip:** quit large apps first.", "Tip: quit large apps first."},
        {"__Tip:__ *really* _now_ ~~never~~", "Tip: really now never"},
        {"# Caches\n## What to keep ##", "Caches\nWhat to keep"},
        {"- one\n* two\n  + nested\n1. first", "\u2022 one\n\u2022 two\n  \u2022 nested\n1. first"},
        {"> quoted **bold**", "quoted bold"},
        {"Run `npm cache clean` now", "Run npm cache clean now"},
        // Code keeps what looks like markers inside it, in spans and in fenced blocks.
        {"`**not bold**`", "**not bold**"},
        {"```sh\nrm -rf *_old_*\n**x**\n```\nafter", "rm -rf *_old_*\n**x**\nafter"},
        {"above\n\n---\n\nbelow", "above\n\n\n\nbelow"},
        // Words that only look like emphasis are left alone.
        {"2 * 3 * 4 and snake_case_name and a*b*c", "2 * 3 * 4 and snake_case_name and a*b*c"},
        {"\\*not italic\\* and \\# no heading", "*not italic* and # no heading"},
        {"plain text stays", "plain text stays"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modelPlainText(QString::fromUtf8(c.markdown)), QString::fromUtf8(c.shown)) << c.markdown;
}

// A link or an image never brings its address along (nothing could load it from a plain text,
// and the words are what the answer means); markup of any other kind stays characters.
TEST(ModelText, LinksAndImagesKeepOnlyTheirWordsAndMarkupStaysText)
{
    const struct {
        const char* markdown;
        const char* shown;
    } cases[] = {
        {"See [the docs](https://example.com/a?b=c) first", "See the docs first"},
        {"![a chart](http://127.0.0.1:9/x.png) here", "a chart here"},
        {"<https://example.com>", "https://example.com"},
        {"<b>bold</b> <img src=x onerror=alert(1)>", "<b>bold</b> <img src=x onerror=alert(1)>"},
        {"[unclosed](", "[unclosed]("},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modelPlainText(QString::fromUtf8(c.markdown)), QString::fromUtf8(c.shown)) << c.markdown;
}
