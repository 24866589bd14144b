/*
 * Checks how a session's working folder, given as a plain path or a file URL, is reduced to the
 * name of its last folder. One table covers trailing slashes, percent-encoding, relative paths and
 * input that gives no name.
 */
#include <PellandrineCore/agents/ProjectName.h>

#include <gtest/gtest.h>

using pellandrine::projectName;

TEST(ProjectNameTest, LastFolderOfPathsAndFileURLs)
{
    const struct {
        std::optional<QString> input;
        // No value differs from an empty string here: returning "" for the last rows would fail
        // the comparison.
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral("/Users/me/my proj"), QStringLiteral("my proj")},
        {QStringLiteral("/Users/me/my proj/"), QStringLiteral("my proj")},
        {QStringLiteral("/Users/me/my proj//"), QStringLiteral("my proj")},
        {QStringLiteral("file:///Users/me/my%20proj/"), QStringLiteral("my proj")},
        {QStringLiteral("file:///Users/me/my%20proj"), QStringLiteral("my proj")},
        {QStringLiteral("file://host/share/app"), QStringLiteral("app")},
        {QStringLiteral("relative/app"), QStringLiteral("app")},
        {QStringLiteral("app"), QStringLiteral("app")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {QStringLiteral("/home/me/caf\u00e9"), QStringLiteral("caf\u00e9")},
        {QStringLiteral(""), std::nullopt},
        {std::nullopt, std::nullopt},
        // Not valid URLs: a space, a broken host; and a URL without any path.
        {QStringLiteral("file:///Users/me/my proj"), std::nullopt},
        {QStringLiteral("file://[oops/x"), std::nullopt},
        {QStringLiteral("file://host"), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(projectName(c.input), c.expected) << c.input.value_or(QStringLiteral("<none>")).toStdString();
    }
}
