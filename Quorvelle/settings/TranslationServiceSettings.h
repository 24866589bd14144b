#pragma once

#include "ServiceAddressSettings.h"

#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class TranslationEngine;
class UserDefaults;

// The Buddy pane's translation-service row, where the translate panel's "Open Settings…" leads:
// the address of the LibreTranslate-compatible service, and whether it answers there now.
class TranslationServiceSettings : public ServiceAddressSettings {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window")

public:
    struct Services {
        UserDefaults& defaults;
        TranslationEngine& engine;
    };

    explicit TranslationServiceSettings(const Services& services, QObject* parent = nullptr);
};

} // namespace quorvelle
