#include <PellandrineCore/translate/TranslationService.h>

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(TranslationServiceTest, OnlyLoopbackMayGoUnencrypted)
{
    const struct {
        const char* setting;
        const char* used;
    } cases[] = {
        {"http://127.0.0.1:5000", "http://127.0.0.1:5000"},
        {"http://localhost:8080/libre", "http://localhost:8080/libre"},
        {"http://[::1]:5000", "http://[::1]:5000"},
        {"https://translate.example.org", "https://translate.example.org"},
        // Plain http to another machine would carry the user's text in the clear.
        {"http://translate.example.org", TranslationService::defaultAddress},
        {"http://192.168.1.4:5000", TranslationService::defaultAddress},
        {"http://127.0.0.1.example.org", TranslationService::defaultAddress},
        {"https://user:key@translate.example.org", TranslationService::defaultAddress},
        {"ftp://127.0.0.1", TranslationService::defaultAddress},
        {"file:///etc/passwd", TranslationService::defaultAddress},
        {"", TranslationService::defaultAddress},
        {"not a url at all", TranslationService::defaultAddress},
    };
    for (const auto& test : cases)
        EXPECT_EQ(TranslationService::address(QString::fromUtf8(test.setting)).toString(),
                  QString::fromUtf8(test.used))
            << test.setting;

    EXPECT_EQ(TranslationService::hostAndPort(QUrl("http://127.0.0.1:5000")), "127.0.0.1:5000");
    EXPECT_EQ(TranslationService::hostAndPort(QUrl("https://translate.example.org")), "translate.example.org:443");
    EXPECT_EQ(TranslationService::translateURL(QUrl("http://localhost:8080/libre")).toString(),
              "http://localhost:8080/libre/translate");
    EXPECT_EQ(TranslationService::languagesURL(QUrl("http://127.0.0.1:5000")).toString(),
              "http://127.0.0.1:5000/languages");
}

TEST(TranslationServiceTest, TranslateBodyCarriesPlainTextAndAutoSource)
{
    const QJsonObject withAuto = QJsonDocument::fromJson(
        TranslationService::translateBody("a \"quoted\"\nline", std::nullopt, "de")).object();
    EXPECT_EQ(withAuto.value("q").toString(), "a \"quoted\"\nline");
    EXPECT_EQ(withAuto.value("source").toString(), "auto");
    EXPECT_EQ(withAuto.value("target").toString(), "de");
    EXPECT_EQ(withAuto.value("format").toString(), "text");
    const QJsonObject withSource =
        QJsonDocument::fromJson(TranslationService::translateBody("x", QString("fr"), "en")).object();
    EXPECT_EQ(withSource.value("source").toString(), "fr");
}

TEST(TranslationServiceTest, LanguagesAnswers)
{
    EXPECT_EQ(TranslationService::languages(R"([{"code":"en","name":"English"},{"code":"de"},{"code":7},{"name":"x"},"fr",{"code":""}])"),
              (QStringList{"en", "de"}));
    EXPECT_EQ(TranslationService::languages("[]"), QStringList());
    for (const char* body : {"", "<html>busy</html>", "{\"error\":\"nope\"}", "[{\"code\":\"en\"", "null"})
        EXPECT_FALSE(TranslationService::languages(body).has_value()) << body;
}

TEST(TranslationServiceTest, TranslationAnswers)
{
    using Failure = TranslationService::Failure;
    const QString unreadable = "The translation service sent an answer that cannot be read.";
    const struct {
        QByteArray body;
        std::variant<QString, Failure> result;
    } cases[] = {
        {R"({"translatedText":"Hallo Welt"})", QString("Hallo Welt")},
        {R"({"translatedText":"","detectedLanguage":{"language":"en"}})", QString("")},
        {R"({"error":"  target language not supported "})", Failure{"target language not supported"}},
        {R"({"translatedText":42})", Failure{unreadable}},
        {R"({"translatedText":["a"]})", Failure{unreadable}},
        {R"({"error":17})", Failure{unreadable}},
        {R"({"error":"   "})", Failure{unreadable}},
        {"Internal Server Error", Failure{unreadable}},
        {R"(["translatedText"])", Failure{unreadable}},
        {"", Failure{unreadable}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(TranslationService::translation(test.body), test.result) << test.body.toStdString();

    // An error status without the service's own words says what the status says; with them, they stand.
    const struct {
        int status;
        QByteArray body;
        std::variant<QString, Failure> result;
    } statuses[] = {
        {500, "Internal Server Error", Failure{"The translation service had a server error (HTTP 500)."}},
        {502, R"({"translatedText":"stale"})", Failure{"The translation service had a server error (HTTP 502)."}},
        {404, "", Failure{"The translation service does not have what was asked for (HTTP 404)."}},
        {400, R"({"error":"de is not supported"})", Failure{"de is not supported"}},
        {201, R"({"translatedText":"Hallo"})", QString("Hallo")},
    };
    for (const auto& test : statuses)
        EXPECT_EQ(TranslationService::translation(test.body, test.status), test.result) << test.status;

    const auto longError = TranslationService::translation("{\"error\":\"" + QByteArray(5000, 'e') + "\"}");
    ASSERT_TRUE(std::holds_alternative<Failure>(longError));
    EXPECT_EQ(std::get<Failure>(longError).description.size(), 300);
}

} // namespace
