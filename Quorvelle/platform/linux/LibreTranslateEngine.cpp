/*
 * Turns language lists and translations into HTTP requests through one ServiceClient and hands
 * each outcome to the caller's answer callback. Each request works out its address and limits from
 * the settings at the moment it starts, so a changed setting applies from the next request on.
 * Replies pass through TranslationService for parsing, and each path through a reply handler calls
 * the answer exactly once.
 */
#include "LibreTranslateEngine.h"

#include "platform/UserDefaults.h"

#include <PellandrineCore/translate/TranslationService.h>

namespace quorvelle {

using namespace pellandrine;

// The settings are kept by reference, so they must outlive the engine.
LibreTranslateEngine::LibreTranslateEngine(const UserDefaults& defaults, SystemLog* log, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_client(QStringLiteral("The translation service"), log)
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

ServiceClient::Limits LibreTranslateEngine::limits() const
{
    // m_transferTimeout is the fallback: with no timeout set, a request gets 30000 ms unless
    // setTransferTimeout() changed it.
    return {ServiceClient::deadline(m_defaults.integer(QLatin1String(timeoutKey)), m_transferTimeout), maxAnswerBytes};
}

void LibreTranslateEngine::supportedLanguages(QObject* context, LanguagesAnswer answer)
{
    // The handler captures this to name the service in its error sentences, so it needs the engine
    // alive; translate()'s handler holds only the answer.
    m_client.get(TranslationService::languagesURL(address()), limits(), context,
                 [this, answer = std::move(answer)](ServiceClient::Result result) {
                     // The last field is true only for an unreachable service; once a reply has
                     // arrived, failures pass false.
                     if (const auto* failure = std::get_if<ServiceClient::Failure>(&result)) {
                         answer({std::nullopt, failure->description,
                                 failure->attempt.outcome == WebOutcome::unreachable});
                         return;
                     }
                     const auto& response = std::get<ServiceClient::Response>(result);
                     // A Response can still carry an error status, so this is checked before the
                     // body is parsed as a list.
                     const WebAttempt answered = WebAttempt::answered(response.status, {});
                     if (!answered.succeeded()) {
                         answer({std::nullopt, answered.sentence(m_client.service()), false});
                         return;
                     }
                     if (auto codes = TranslationService::languages(response.body)) {
                         answer({std::move(codes), {}, false});
                         return;
                     }
                     answer({std::nullopt,
                             WebAttempt{WebOutcome::unreadable, response.status, {}}.sentence(m_client.service()), false});
                 });
}

void LibreTranslateEngine::translate(const QString& text, const std::optional<QString>& source,
                                     const QString& target, QObject* context, TranslationAnswer answer)
{
    m_client.postJson(TranslationService::translateURL(address()), TranslationService::translateBody(text, source, target),
                      limits(), context,
                      [answer = std::move(answer)](ServiceClient::Result result) {
                          if (const auto* failure = std::get_if<ServiceClient::Failure>(&result)) {
                              answer(Failure{failure->description});
                              return;
                          }
                          // A service reports a refused translation as an error status with an "error" text.
                          const auto& response = std::get<ServiceClient::Response>(result);
                          // Hence no status check first, unlike supportedLanguages(): that would
                          // lose the service's own text.
                          auto translated = TranslationService::translation(response.body, response.status);
                          // The parser's Failure is a different type from the answer's, so its
                          // description is carried over.
                          if (auto* failure = std::get_if<TranslationService::Failure>(&translated))
                              answer(Failure{failure->description});
                          else
                              answer(std::get<QString>(std::move(translated)));
                      });
}

} // namespace quorvelle
