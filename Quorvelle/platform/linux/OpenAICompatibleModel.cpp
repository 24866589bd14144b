#include "OpenAICompatibleModel.h"

#include "UserDefaults.h"
#include "WebAnswer.h"

#include <PellandrineCore/assistant/ChatCompletions.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace quorvelle {

using namespace pellandrine;

OpenAICompatibleModel::OpenAICompatibleModel(const UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_network(new QNetworkAccessManager(this))
{
}

OpenAICompatibleModel::~OpenAICompatibleModel() = default;

std::optional<QUrl> OpenAICompatibleModel::endpoint() const
{
    return ChatCompletions::endpoint(
        m_defaults.string(QLatin1String(endpointKey), QLatin1String(ChatCompletions::defaultEndpoint)));
}

void OpenAICompatibleModel::watch(QNetworkReply* reply, QObject* context, std::function<void(Response)> done)
{
    WebAnswer::limit(reply, maxAnswerBytes);
    connect(reply, &QNetworkReply::finished, this,
            [reply, context = QPointer<QObject>(context), done = std::move(done)] {
                reply->deleteLater();
                if (!context)
                    return;
                const WebAnswer answer = WebAnswer::take(reply, maxAnswerBytes);
                Response response;
                response.status = answer.status;
                if (answer.tooLarge) {
                    response.failure = QStringLiteral("The language model's answer is too large.");
                } else if (answer.error == QNetworkReply::NoError || answer.status >= 400) {
                    response.body = answer.body;
                } else if (answer.timedOut()) {
                    response.failure = QStringLiteral("The language model did not answer in time.");
                } else {
                    response.failure = QStringLiteral("The language model cannot be reached: ") + answer.errorString;
                }
                done(std::move(response));
            });
}

void OpenAICompatibleModel::checkAvailability(QObject* context, AvailabilityAnswer answer)
{
    const std::optional<QUrl> address = endpoint();
    if (!address) {
        // Answered later all the same: a check never calls back before it returns.
        QTimer::singleShot(0, context, [answer = std::move(answer)] {
            answer(Availability{Availability::State::notConfigured, QString()});
        });
        return;
    }
    const QString location = ChatCompletions::hostAndPort(*address);
    QNetworkRequest request(ChatCompletions::modelsURL(*address));
    request.setTransferTimeout(static_cast<int>(m_checkTimeout.count()));
    watch(m_network->get(request), context,
          [this, location, answer = std::move(answer)](const Response& response) {
              if (!response.body) {
                  answer(Availability{Availability::State::unreachable, location});
                  return;
              }
              // llama.cpp answers 503 while it loads its model.
              if (response.status == 503) {
                  answer(Availability{Availability::State::loading, location});
                  return;
              }
              const std::optional<QStringList> models =
                  response.status >= 400 ? std::nullopt : ChatCompletions::models(*response.body);
              if (!models) {
                  answer(Availability{Availability::State::unreachable, location});
                  return;
              }
              m_listedModel = models->isEmpty() ? QString() : models->constFirst();
              const bool chosen = !m_defaults.string(QLatin1String(modelKey)).trimmed().isEmpty();
              answer(Availability{models->isEmpty() && !chosen ? Availability::State::loading
                                                               : Availability::State::available,
                                  location});
          });
}

void OpenAICompatibleModel::complete(const QList<ChatMessage>& messages, const QList<ChatTool>& tools,
                                     QObject* context, ReplyAnswer answer)
{
    const std::optional<QUrl> address = endpoint();
    if (!address) {
        QTimer::singleShot(0, context, [answer = std::move(answer)] {
            answer(Failure{QStringLiteral("Set up a language model for Ask Buddy in Settings.")});
        });
        return;
    }
    QString model = m_defaults.string(QLatin1String(modelKey)).trimmed();
    if (model.isEmpty())
        model = m_listedModel;
    QNetworkRequest request(ChatCompletions::completionsURL(*address));
    request.setTransferTimeout(static_cast<int>(m_requestTimeout.count()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    watch(m_network->post(request, ChatCompletions::requestBody(model, messages, tools)), context,
          [answer = std::move(answer)](const Response& response) {
              if (!response.body) {
                  answer(Failure{response.failure});
                  return;
              }
              if (response.status == 503) {
                  answer(Failure{QStringLiteral("The language model is still loading.")});
                  return;
              }
              if (response.status >= 400) {
                  answer(Failure{ChatCompletions::errorMessage(*response.body)
                                     .value_or(QStringLiteral("The language model refused the request (HTTP ")
                                               + QString::number(response.status) + QStringLiteral(")."))});
                  return;
              }
              auto parsed = ChatCompletions::reply(*response.body);
              if (auto* failure = std::get_if<ChatCompletions::Failure>(&parsed)) {
                  answer(Failure{failure->description});
                  return;
              }
              auto& reply = std::get<ChatCompletions::Reply>(parsed);
              answer(Reply{std::move(reply.text), std::move(reply.toolCalls)});
          });
}

} // namespace quorvelle
