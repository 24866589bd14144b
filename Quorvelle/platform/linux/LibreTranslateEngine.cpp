#include "LibreTranslateEngine.h"

#include "UserDefaults.h"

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
    // A body beyond any real answer is cut off rather than held in memory.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > maxAnswerBytes || total > maxAnswerBytes) {
            reply->setProperty("tooLarge", true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this,
            [reply, context = QPointer<QObject>(context), done = std::move(done)] {
                reply->deleteLater();
                if (!context)
                    return;
                const QByteArray body = reply->read(maxAnswerBytes + 1);
                if (body.size() > maxAnswerBytes || reply->property("tooLarge").toBool()) {
                    done(std::nullopt, QStringLiteral("The translation service's answer is too large."));
                    return;
                }
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                // A service reports a refused translation as an error status with an "error" text.
                if (reply->error() == QNetworkReply::NoError || (status >= 400 && !body.isEmpty())) {
                    done(body, QString());
                    return;
                }
                const QString reason = reply->error() == QNetworkReply::OperationCanceledError
                    ? QStringLiteral("The translation service did not answer in time.")
                    : QStringLiteral("The translation service cannot be reached: ") + reply->errorString();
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
