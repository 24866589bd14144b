#include <PellandrineCore/shell/SchemeCommand.h>

#include <gtest/gtest.h>

using pellandrine::Profile;
using pellandrine::SchemeCommand;
using SchemeKind = pellandrine::SchemeCommand::Kind;

namespace {

TEST(SchemeCommandTest, ReadsEveryCommandAndOnlyTheFirstSegmentOfAPin)
{
    const struct {
        const char* url;
        SchemeKind kind;
        const char* name;
    } cases[] = {
        {"pellandrine://clipboard", SchemeKind::clipboard, ""},
        {"pellandrine://agents", SchemeKind::agents, ""},
        {"pellandrine://customize/", SchemeKind::customize, ""},
        {"pellandrine://welcome?from=mail", SchemeKind::welcome, ""},
        {"pellandrine://assistant#top", SchemeKind::assistant, ""},
        {"pellandrine://settings", SchemeKind::settings, ""},
        {"pellandrine://pin/Desk", SchemeKind::pin, "Desk"},
        {"pellandrine://pin/Desk/Extra", SchemeKind::pin, "Desk"},
        {"pellandrine://pin/My%20Desk", SchemeKind::pin, "My Desk"},
        {"pellandrine://pin/Desk?x=1#y", SchemeKind::pin, "Desk"},
        {"pellandrine://pin", SchemeKind::pin, ""},
        {"pellandrine://pin/", SchemeKind::pin, ""},
        {"pellandrine://pin//Desk", SchemeKind::pin, "Desk"},
        // Decoded once: an encoded "%" stays a "%".
        {"pellandrine://pin/100%2541", SchemeKind::pin, "100%41"},
        {"pellandrine://pin/Caf%C3%A9", SchemeKind::pin, "Café"},
        {"pellandrine://pin/a+b", SchemeKind::pin, "a+b"},
    };
    for (const auto& c : cases) {
        const auto command = SchemeCommand::parse(QString::fromUtf8(c.url));
        // Stops the test on a refusal, because the lines below dereference the optional.
        ASSERT_TRUE(command.has_value()) << c.url;
        EXPECT_EQ(command->kind, c.kind) << c.url;
        // Kinds other than pin are expected to carry an empty name, and so is a pin with no
        // segment. Empty segments are skipped, so "pin//Desk" still gives "Desk".
        EXPECT_EQ(command->name, QString::fromUtf8(c.name)) << c.url;
    }
}

TEST(SchemeCommandTest, RefusesWhatIsNotExactlyOneOfOurCommands)
{
    // Joining QChar(0) in puts a real NUL inside the string's length; the "De%00sk" row reaches
    // the same character through percent-decoding.
    const QString nul = QStringLiteral("pellandrine://pin/De") + QChar(0) + QStringLiteral("sk");
    const QString megabyte = QStringLiteral("pellandrine://pin/") + QString(1024 * 1024, u'a');
    // One character over the name limit. The URL itself is shorter than the encoded one accepted
    // in the next test, so the name's length is what refuses it.
    const QString tooLongName
        = QStringLiteral("pellandrine://pin/") + QString(SchemeCommand::maxNameLength + 1, u'a');
    const QString cases[] = {
        // Scheme and host are compared as written: QUrl would lower-case them.
        QStringLiteral("pellandrine://Clipboard"),
        QStringLiteral("Pellandrine://clipboard"),
        QStringLiteral("pellandrine://clip%62oard"),
        QStringLiteral("pellandrine://user@clipboard"),
        QStringLiteral("pellandrine://clipboard:80"),
        QStringLiteral("pellandrine://"),
        QStringLiteral("pellandrine:clipboard"),
        QStringLiteral("pellandrine:/clipboard"),
        QStringLiteral("pellandrinex://clipboard"),
        QStringLiteral("https://clipboard"),
        QStringLiteral("clipboard"),
        QString(),
        QStringLiteral("pellandrine://Settings"),
        // Broken or hostile input: nothing at all, not even an unpin.
        nul,
        QStringLiteral("pellandrine://pin/De%00sk"),
        QStringLiteral("pellandrine://pin/De%0Ask"),
        QStringLiteral("pellandrine://pin/Desk\n"),
        QStringLiteral("pellandrine://pin/%ZZ"),
        QStringLiteral("pellandrine://pin/%4"),
        QStringLiteral("pellandrine://pin/%"),
        QStringLiteral("pellandrine://pin/%FF%FE"),
        QStringLiteral("pellandrine://pin/%C3"),
        megabyte,
        tooLongName,
    };
    // Only the first 60 characters are printed, which keeps the megabyte case from flooding the
    // failure output.
    for (const QString& url : cases)
        EXPECT_FALSE(SchemeCommand::parse(url).has_value()) << url.left(60).toStdString();
}

TEST(SchemeCommandTest, LengthsAtTheBoundsAreAccepted)
{
    const QString name(SchemeCommand::maxNameLength, u'b');
    EXPECT_EQ(SchemeCommand::parse(QStringLiteral("pellandrine://pin/") + name)->name, name);
    // Encoded, the same name takes three characters a byte, and the URL bound is what stops it.
    QString encoded = QStringLiteral("pellandrine://pin/");
    // "%62" decodes to "b". The text after the prefix is three times maxNameLength, yet it passes,
    // so the name limit counts decoded characters.
    encoded += QStringLiteral("%62").repeated(SchemeCommand::maxNameLength);
    EXPECT_EQ(SchemeCommand::parse(encoded)->name, name);
    const QString atLimit = QStringLiteral("pellandrine://clipboard?")
        + QString(SchemeCommand::maxURLLength - 24, u'q');
    // Guards the 24 above: if the prefix changes without it, the two checks below would no longer
    // sit on either side of the limit.
    ASSERT_EQ(atLimit.size(), SchemeCommand::maxURLLength);
    EXPECT_TRUE(SchemeCommand::parse(atLimit).has_value());
    EXPECT_FALSE(SchemeCommand::parse(atLimit + u'q').has_value());
}

TEST(SchemeCommandTest, PinTargetIsTheFirstNameEqualIgnoringCase)
{
    // Each profile gets a fresh id, so comparing ids tells "Desk" at index 1 from "DESK" at index
    // 2.
    const auto profile = [](const char* name) { return Profile{QUuid::createUuid(), QString::fromUtf8(name), {}, {}}; };
    const QList<Profile> profiles
        = {profile("Laptop"), profile("Desk"), profile("DESK"), profile("My Desk"), profile("Café"), profile("")};
    const struct {
        const char* name;
        int expected; // index into profiles, -1 for none
    } cases[] = {
        {"Desk", 1}, {"desk", 1}, {"DESK", 1}, {"my desk", 3}, {"CAFÉ", 4},
        // Accents are not case: "Cafe" names no profile.
        {"Cafe", -1}, {"Nowhere", -1}, {"", 5}, {"Desk ", -1},
    };
    // List order beats exact case: "DESK" expects index 1, although index 2 is spelled the same.
    // An empty name matches the profile whose name is empty, and a trailing space is not trimmed.
    for (const auto& c : cases) {
        // The locale is passed in and fixed to English, since case rules differ between languages
        // and the result must not depend on the machine.
        const auto target = SchemeCommand::pinTarget(profiles, QString::fromUtf8(c.name), QLocale(QLocale::English));
        if (c.expected < 0)
            EXPECT_FALSE(target.has_value()) << c.name;
        else
            EXPECT_EQ(target, profiles[c.expected].id) << c.name;
    }
    EXPECT_FALSE(SchemeCommand::pinTarget({}, QStringLiteral("Desk")).has_value());
}

} // namespace
