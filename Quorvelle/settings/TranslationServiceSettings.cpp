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
               engine.supportedLanguages(context, [&engine, answer = std::move(answer)](TranslationEngine::Languages languages) {
                   // A service that answered badly is named with what went wrong, as the panel does.
                   if (!languages.codes && !languages.unanswered) {
                       answer({languages.failure, false});
                       return;
                   }
                   answer({(languages.codes ? QStringLiteral("A translation service answers at ")
                                            : QStringLiteral("No translation service answers at "))
                               + engine.location() + QStringLiteral("."),
                           languages.codes.has_value()});
               });
           }},
          parent)
{
}

} // namespace quorvelle
