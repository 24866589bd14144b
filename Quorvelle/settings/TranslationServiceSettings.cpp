#include "TranslationServiceSettings.h"

#include "platform/TranslationEngine.h"
#include "platform/linux/LibreTranslateEngine.h"

#include <PellandrineCore/translate/TranslationService.h>

namespace quorvelle {

TranslationServiceSettings::TranslationServiceSettings(const Services& services, QObject* parent)
    : ServiceAddressSettings(
          {services.defaults, QLatin1String(LibreTranslateEngine::serviceKey),
           QLatin1String(pellandrine::TranslationService::defaultAddress),
           [&engine = services.engine](QObject* context, std::function<void(Answer)> answer) {
               // Asked for its languages, as the translate panel asks it each time it opens.
               engine.supportedLanguages(context, [&engine, answer = std::move(answer)](std::optional<QStringList> codes) {
                   answer({(codes ? QStringLiteral("A translation service answers at ")
                                  : QStringLiteral("No translation service answers at "))
                               + engine.location() + QStringLiteral("."),
                           codes.has_value()});
               });
           }},
          parent)
{
}

} // namespace quorvelle
