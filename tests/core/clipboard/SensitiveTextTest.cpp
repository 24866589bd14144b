#include <PellandrineCore/clipboard/SensitiveText.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

QString repeat(const char* unit, int times)
{
    return QString::fromLatin1(unit).repeated(times);
}

struct Judged {
    const char* name;
    QString text;
    bool sensitive;
};

class SensitiveTextCase : public ::testing::TestWithParam<Judged> {};

TEST_P(SensitiveTextCase, IsSensitive)
{
    EXPECT_EQ(SensitiveText::isSensitive(GetParam().text), GetParam().sensitive) << qPrintable(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    OneTimeCodes, SensitiveTextCase,
    ::testing::Values(Judged{"SixDigits", "482913", true}, Judged{"EightDigits", "48291377", true},
                      Judged{"Padded", "  482913\n", true},
                      Judged{"ArabicIndicDigits", QString::fromUtf8("٤٨٢٩١٣"), true},
                      Judged{"FiveDigits", "48291", false}, Judged{"NineDigits", "482913771", false},
                      Judged{"SpaceInside", "482 913", false}, Judged{"InASentence", "Your code is 482913", false},
                      Judged{"TwoLines", "482913\n482913", false}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Tokens, SensitiveTextCase,
    ::testing::Values(
        Judged{"OpenAI", "OPENAI_API_KEY=sk-" + repeat("aB3_-", 4), true},
        Judged{"OpenAIShort", "sk-" + repeat("a", 19), false},
        Judged{"OpenAIInWord", "task-" + repeat("a", 30), false},
        Judged{"GitHubClassic", "token ghp_" + repeat("A1", 15) + " here", true},
        Judged{"GitHubServer", "ghs_" + repeat("x", 30), true},
        Judged{"GitHubOtherLetter", "ghx_" + repeat("x", 30), false},
        Judged{"GitHubShort", "ghp_" + repeat("x", 29), false},
        Judged{"GitHubFineGrained", "github_pat_" + repeat("11AB_cd", 5), true},
        Judged{"SlackBot", "xoxb-123-456-abcDEF", true}, Judged{"SlackShort", "xoxb-123456789", false},
        Judged{"SlackOtherType", "xoxz-1234567890", false},
        Judged{"AwsKeyId", "aws_access_key_id = AKIA" + repeat("Z7", 8), true},
        Judged{"AwsKeyIdTooLong", "AKIA" + repeat("Z7", 8) + "X", false},
        Judged{"AwsLowerCase", "AKIA" + repeat("z7", 8), false},
        Judged{"GoogleKey", "key=AIza" + repeat("Sy_-x", 7), true},
        Judged{"GoogleKeyTooShort", "AIza" + repeat("a", 34), false},
        Judged{"Jwt", "Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U", true},
        Judged{"JwtShortPart", "eyJhbGciOiJIUzI1NiJ9.eyJzdWIi.dozjgNryP4J3jVmNHl0w5N", false},
        Judged{"PemRsa", "-----BEGIN RSA PRIVATE KEY-----\nMIIEpAIBAAKCAQEA\n-----END RSA PRIVATE KEY-----", true},
        Judged{"PemPlain", "key:\n-----BEGIN PRIVATE KEY-----\nMII", true},
        Judged{"PemOpenSsh", "-----BEGIN OPENSSH PRIVATE KEY-----", true},
        Judged{"PemEncrypted", "-----BEGIN ENCRYPTED PRIVATE KEY-----", true},
        Judged{"PemPublic", "-----BEGIN PUBLIC KEY-----\nMIIB", false},
        Judged{"PemCertificate", "-----BEGIN CERTIFICATE-----", false},
        Judged{"PlainProse", "Meet at 10:30 in room 4, bring the sk-etch pad", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Card {
    const char* name;
    QString text;
    bool card;
};

class CardNumberCase : public ::testing::TestWithParam<Card> {};

TEST_P(CardNumberCase, IsCardNumber)
{
    EXPECT_EQ(SensitiveText::isCardNumber(GetParam().text), GetParam().card) << qPrintable(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Luhn, CardNumberCase,
    ::testing::Values(Card{"Spaces", "4111 1111 1111 1111", true}, Card{"Dashes", "4111-1111-1111-1111", true},
                      Card{"Plain", "5500005555555559", true}, Card{"Amex15", "378282246310005", true},
                      Card{"Nineteen", "4111 1111 1111 1111 110", true},
                      Card{"LastDigitChanged", "4111 1111 1111 1112", false},
                      Card{"TwelveDigits", "411111111117", false},
                      Card{"TwentyDigits", "41111111111111111115", false},
                      Card{"TrailingLetter", "4111111111111111a", false}, Card{"Empty", "", false},
                      Card{"Tab", "4111\t1111 1111 1111", false},
                      Card{"EnDash", QString::fromUtf8("4111–1111–1111–1111"), false},
                      Card{"FullWidthDigits", QString::fromUtf8("４１１１１１１１１１１１１１１１"), true},
                      Card{"FractionSkipped", QString::fromUtf8("4111111111111111½"), true},
                      Card{"OnlySeparators", " - - ", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SensitiveTextTest, CardNumbersAreSensitiveAfterTrimming)
{
    EXPECT_TRUE(SensitiveText::isSensitive(QStringLiteral("  4111 1111 1111 1111\n")));
    EXPECT_FALSE(SensitiveText::isSensitive(QStringLiteral("4111 1111 1111 1112")));
}

} // namespace
