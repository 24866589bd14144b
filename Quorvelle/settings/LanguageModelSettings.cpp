/*
 * Sets up the shared address row with the chat server's key, default address and a check that asks
 * the language model, and keeps the model's name beside it as a second stored setting.
 */
#include "LanguageModelSettings.h"

#include "assistant/Assistant.h"
#include "platform/LanguageModel.h"
#include "platform/linux/OpenAICompatibleModel.h"

#include <PellandrineCore/assistant/ChatCompletions.h>

namespace quorvelle {

LanguageModelSettings::LanguageModelSettings(const Services& services, QObject* parent)
    : ServiceAddressSettings(
          {services.defaults, QLatin1String(OpenAICompatibleModel::endpointKey),
           QLatin1String(pellandrine::ChatCompletions::defaultEndpoint),
           [&model = services.model](QObject* context, std::function<void(Answer)> answer) {
               model.checkAvailability(context, [answer = std::move(answer)](LanguageModel::Availability availability) {
                   // No reason means the model can be used: the text then names the location that
                   // answered and available is true. Otherwise the reason itself becomes the text
                   // and available is false.
                   const std::optional<QString> reason = Assistant::unavailableReason(availability);
                   answer({reason.value_or(QStringLiteral("A language model answers at ") + availability.location
                                           + QStringLiteral(".")),
                           !reason});
               });
           }},
          parent)
    , m_model(services.defaults, QLatin1String(OpenAICompatibleModel::modelKey), QString(), this,
              &LanguageModelSettings::modelChanged, textOrNoneFormat())
{
}

} // namespace quorvelle
