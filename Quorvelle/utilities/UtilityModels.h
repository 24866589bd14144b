/*
 * Bundles four independent tile models into one object, so that QML reaches them through a single
 * context. The constructor takes ownership and the pointers stay the same for the object's whole
 * life, which is why the properties are CONSTANT and have no change signal. The getters lend plain
 * pointers that must not be deleted or kept beyond this object.
 */
#pragma once

#include "ColorPicker.h"
#include "EmojiPalette.h"
#include "KeepAwake.h"
#include "media/SoundOutput.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorvelle {

// The models of the utility tiles, made once at launch and owned by the widget context.
class UtilityModels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(quorvelle::KeepAwake* keepAwake READ keepAwake CONSTANT)
    Q_PROPERTY(quorvelle::SoundOutput* sound READ sound CONSTANT)
    Q_PROPERTY(quorvelle::ColorPicker* colorPicker READ colorPicker CONSTANT)
    Q_PROPERTY(quorvelle::EmojiPalette* emoji READ emoji CONSTANT)
public:
    UtilityModels(std::unique_ptr<KeepAwake> keepAwake, std::unique_ptr<SoundOutput> sound,
                  std::unique_ptr<ColorPicker> colorPicker, std::unique_ptr<EmojiPalette> emoji,
                  QObject* parent = nullptr);
    ~UtilityModels() override;

    [[nodiscard]] KeepAwake* keepAwake() const { return m_keepAwake.get(); }
    [[nodiscard]] SoundOutput* sound() const { return m_sound.get(); }
    [[nodiscard]] ColorPicker* colorPicker() const { return m_colorPicker.get(); }
    [[nodiscard]] EmojiPalette* emoji() const { return m_emoji.get(); }

private:
    // Members are destroyed in reverse order, the emoji palette first and keep-awake last;
    // whatever the models refer to must still exist then.
    std::unique_ptr<KeepAwake> m_keepAwake;
    std::unique_ptr<SoundOutput> m_sound;
    std::unique_ptr<ColorPicker> m_colorPicker;
    std::unique_ptr<EmojiPalette> m_emoji;
};

} // namespace quorvelle
