#include "LanguageModelSettings.h"

#include "assistant/Assistant.h"
#include "platform/LanguageModel.h"
#include "platform/UserDefaults.h"
#include "platform/linux/OpenAICompatibleModel.h"

#include <PellandrineCore/assistant/ChatCompletions.h>

namespace quorvelle {

namespace {

const QString kLanguageModelSettingsModelKey = QLatin1String(OpenAICompatibleModel::modelKey);

} // namespace

LanguageModelSettings::LanguageModelSettings(const Services& services, QObject* parent)
    : ServiceAddressSettings(
          {services.defaults, QLatin1String(OpenAICompatibleModel::endpointKey),
           QLatin1String(pellandrine::ChatCompletions::defaultEndpoint),
           [&model = services.model](QObject* context, std::function<void(Answer)> answer) {
               model.checkAvailability(context, [answer = std::move(answer)](LanguageModel::Availability availability) {
                   const std::optional<QString> reason = Assistant::unavailableReason(availability);
                   answer({reason.value_or(QStringLiteral("A language model answers at ") + availability.location
                                           + QStringLiteral(".")),
                           !reason});
               });
           }},
          parent)
{
    connect(&defaults(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == kLanguageModelSettingsModelKey)
            emit modelChanged();
    });
}

QString LanguageModelSettings::model() const
{
    return defaults().string(kLanguageModelSettingsModelKey);
}

void LanguageModelSettings::editModel(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        defaults().remove(kLanguageModelSettingsModelKey);
    else
        defaults().setString(kLanguageModelSettingsModelKey, trimmed);
}

} // namespace quorvelle
