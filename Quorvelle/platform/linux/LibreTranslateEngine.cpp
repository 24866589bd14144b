#include "LibreTranslateEngine.h"

#include "UserDefaults.h"
#include "WebAnswer.h"

#include <PellandrineCore/translate/TranslationService.h>

#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace quorvelle {

using namespace pellandrine;

LibreTranslateEngine::LibreTranslateEngine(const UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_network(new QNetworkAccessManager(this))
{
}

LibreTranslateEngine::~LibreTranslateEngine() = default;

QUrl LibreTranslateEngine::address() const
{
    return TranslationService::address(
        m_defaults.string(QLatin1String(serviceKey), QLatin1String(TranslationService::defaultAddress)));
}

QString LibreTranslateEngine::location() const
{
    return TranslationService::hostAndPort(address());
}

void LibreTranslateEngine::watch(QNetworkReply* reply, QObject* context,
                                 std::function<void(std::optional<QByteArray>, QString)> done)
{
    WebAnswer::limit(reply, maxAnswerBytes);
    connect(reply, &QNetworkReply::finished, this,
            [reply, context = QPointer<QObject>(context), done = std::move(done)] {
                reply->deleteLater();
                if (!context)
                    return;
                const WebAnswer answer = WebAnswer::take(reply, maxAnswerBytes);
                if (answer.tooLarge) {
                    done(std::nullopt, QStringLiteral("The translation service's answer is too large."));
                    return;
                }
                // A service reports a refused translation as an error status with an "error" text.
                if (answer.error == QNetworkReply::NoError || (answer.status >= 400 && !answer.body.isEmpty())) {
                    done(answer.body, QString());
                    return;
                }
                const QString reason = answer.timedOut()
                    ? QStringLiteral("The translation service did not answer in time.")
                    : QStringLiteral("The translation service cannot be reached: ") + answer.errorString;
                done(std::nullopt, reason);
            });
}

void LibreTranslateEngine::supportedLanguages(QObject* context, LanguagesAnswer answer)
{
    QNetworkRequest request(TranslationService::languagesURL(address()));
    request.setTransferTimeout(static_cast<int>(m_transferTimeout.count()));
    watch(m_network->get(request), context,
          [answer = std::move(answer)](std::optional<QByteArray> body, const QString&) {
              answer(body ? TranslationService::languages(*body) : std::nullopt);
          });
}

void LibreTranslateEngine::translate(const QString& text, const std::optional<QString>& source,
                                     const QString& target, QObject* context, TranslationAnswer answer)
{
    QNetworkRequest request(TranslationService::translateURL(address()));
    request.setTransferTimeout(static_cast<int>(m_transferTimeout.count()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    watch(m_network->post(request, TranslationService::translateBody(text, source, target)), context,
          [answer = std::move(answer)](std::optional<QByteArray> body, const QString& reason) {
              if (!body) {
                  answer(Failure{reason});
                  return;
              }
              auto result = TranslationService::translation(*body);
              if (auto* failure = std::get_if<TranslationService::Failure>(&result))
                  answer(Failure{failure->description});
              else
                  answer(std::get<QString>(std::move(result)));
          });
}

} // namespace quorvelle
