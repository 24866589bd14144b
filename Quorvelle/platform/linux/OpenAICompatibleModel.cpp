/*
 * Asks a chat server whether it can be used and has it complete conversations, turning every
 * outcome into an answer for the caller. Both requests first resolve the endpoint, go out through
 * the shared client, and sort the result in the same order: transport failure, HTTP status, then
 * the content of the body. A successful check remembers the first listed model, which later
 * completions fall back on. Addresses, request bodies and parsing are left to ChatCompletions.
 */
#include "OpenAICompatibleModel.h"

#include "platform/UserDefaults.h"

#include <PellandrineCore/assistant/ChatCompletions.h>

#include <QtCore/QTimer>

namespace quorvelle {

using namespace pellandrine;

OpenAICompatibleModel::OpenAICompatibleModel(const UserDefaults& defaults, SystemLog* log, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_client(QStringLiteral("The language model"), log)
{
}

OpenAICompatibleModel::~OpenAICompatibleModel() = default;

std::optional<QUrl> OpenAICompatibleModel::endpoint() const
{
    return ChatCompletions::endpoint(
        m_defaults.string(QLatin1String(endpointKey), QLatin1String(ChatCompletions::defaultEndpoint)));
}

// Only completions use this deadline; a check keeps to m_checkTimeout whatever the setting says.
std::chrono::milliseconds OpenAICompatibleModel::requestDeadline() const
{
    return ServiceClient::deadline(m_defaults.integer(QLatin1String(timeoutKey)), m_requestTimeout);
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
    // Taken before the request goes out, so the answer names the server that was asked even if the
    // setting changes meanwhile.
    const QString location = ChatCompletions::hostAndPort(*address);
    m_client.get(ChatCompletions::modelsURL(*address), {m_checkTimeout, maxAnswerBytes}, context,
          [this, location, answer = std::move(answer)](ServiceClient::Result result) {
              const QString service = m_client.service() + QStringLiteral(" at ") + location;
              // Nothing listening is told as such by the panel; any other failure in its own words.
              const auto unusable = [&](const pellandrine::WebAttempt& attempt) {
                  answer(Availability{Availability::State::unreachable, location,
                                      attempt.outcome == pellandrine::WebOutcome::unreachable ? QString()
                                                                                               : attempt.sentence(service)});
              };
              if (const auto* failure = std::get_if<ServiceClient::Failure>(&result)) {
                  unusable(failure->attempt);
                  return;
              }
              const auto& response = std::get<ServiceClient::Response>(result);
              // A 503 (llama.cpp's while it loads its model) reads as every client's 503.
              if (response.status >= 400) {
                  // The exchange itself worked, so the attempt is marked complete and the status
                  // supplies the wording: a 404 gives the state unreachable with a sentence, not
                  // with the empty text kept for a server that does not listen.
                  unusable({pellandrine::WebOutcome::complete, response.status, {}});
                  return;
              }
              const std::optional<QStringList> models = ChatCompletions::models(response.body);
              if (!models) {
                  unusable({pellandrine::WebOutcome::unreadable, response.status, {}});
                  return;
              }
              // An empty list also clears the name from an earlier check, so that no completion
              // asks for a model the server has dropped. The failures above return first and leave
              // the old name in place.
              m_listedModel = models->isEmpty() ? QString() : models->constFirst();
              // An empty list means loading only while the setting names no model. With a name set
              // the server counts as available, and that name is not compared with the list.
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
        // Deferred as in the check: the answer comes from the event loop after this method has
        // returned, and not at all if the context is gone by then.
        QTimer::singleShot(0, context, [answer = std::move(answer)] {
            answer(Failure{QStringLiteral("Set up a language model for Ask Buddy in Settings.")});
        });
        return;
    }
    // A setting of blanks counts as none. Before a check has listed a model the fallback is empty
    // too, and the request is built with an empty name.
    QString model = m_defaults.string(QLatin1String(modelKey)).trimmed();
    if (model.isEmpty())
        model = m_listedModel;
    m_client.postJson(ChatCompletions::completionsURL(*address), ChatCompletions::requestBody(model, messages, tools),
                      {requestDeadline(), maxAnswerBytes}, context,
          [answer = std::move(answer)](ServiceClient::Result result) {
              if (auto* failure = std::get_if<ServiceClient::Failure>(&result)) {
                  answer(Failure{failure->description});
                  return;
              }
              const auto& response = std::get<ServiceClient::Response>(result);
              if (response.status >= 400) {
                  // The server's own message wins; a sentence made from the status stands in when
                  // the body holds none.
                  answer(Failure{ChatCompletions::errorMessage(response.body)
                                     .value_or(pellandrine::WebAttempt::answered(response.status, {})
                                                   .sentence(QStringLiteral("The language model")))});
                  return;
              }
              auto parsed = ChatCompletions::reply(response.body);
              // A status below 400 does not yet mean a reply, as the body may still parse to a
              // failure.
              if (auto* failure = std::get_if<ChatCompletions::Failure>(&parsed)) {
                  answer(Failure{failure->description});
                  return;
              }
              auto& reply = std::get<ChatCompletions::Reply>(parsed);
              answer(Reply{std::move(reply.text), std::move(reply.toolCalls)});
          });
}

} // namespace quorvelle
