#pragma once

#include <QtCore/QTranslator>

namespace quorvelle {

// Qt names the logo key "Meta" wherever it writes a key sequence; Linux desktops call it "Super",
// and so do we in every menu that shows a hot key.
class SuperKeyName final : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    [[nodiscard]] bool isEmpty() const override { return false; }
    [[nodiscard]] QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                                    int n = -1) const override;
};

} // namespace quorvelle
