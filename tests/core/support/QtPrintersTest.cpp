/*
 * Runs Qt values through testing::PrintToString, which gtest also uses for the two sides of a
 * failed comparison, and holds the result against the expected text, so a change in how one of
 * these types prints shows up here.
 */
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include <QtCore/QVariant>

#include <gtest/gtest.h>

namespace {

// What a failed comparison shows of each Qt value: its text, escaped where it cannot be shown, and
// never its bytes one by one.
TEST(QtPrintersTest, AFailedComparisonShowsQtValuesAsText)
{
    // The byte array is given its length, 3, because a plain C string would end at the zero byte.
    // Its expected text closes and reopens the quotes after \x00: b is a hex digit and would
    // otherwise read as part of the escape.
    const struct {
        const char* what;
        std::string printed;
        std::string expected;
    } cases[] = {
        { "a text", testing::PrintToString(QString("caf\u00e9 \"quoted\"\n")), "\"caf\u00e9 \\\"quoted\\\"\\n\"" },
        { "bytes", testing::PrintToString(QByteArray("a\0b", 3)), "\"a\\x00\"\"b\"" },
        { "a list of texts", testing::PrintToString(QStringList { "one", "two" }), "QList(\"one\", \"two\")" },
        { "a variant", testing::PrintToString(QVariant(QString("v"))), "QVariant(QString, \"v\")" },
        { "a list of variants", testing::PrintToString(QVariantList { 1, "x" }),
            "{ QVariant(int, 1), QVariant(QString, \"x\") }" },
        { "a map", testing::PrintToString(QVariantMap { { "k", true } }), "QMap((\"k\", QVariant(bool, true)))" },
        { "an address", testing::PrintToString(QUrl("https://example.org/a b")),
            "QUrl(\"https://example.org/a b\")" },
        { "a date", testing::PrintToString(QDate(2026, 3, 1)), "QDate(\"2026-03-01\")" },
        { "JSON", testing::PrintToString(QJsonObject { { "k", 1 } }), "QJsonObject({\"k\":1})" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.printed, c.expected) << c.what;
}

} // namespace
