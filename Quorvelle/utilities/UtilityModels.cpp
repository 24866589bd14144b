/*
 * Takes over the four finished models by moving them into members. Nothing is checked, so a null
 * pointer passed in is what the getter later hands out.
 */
#include "UtilityModels.h"

namespace quorvelle {

UtilityModels::UtilityModels(std::unique_ptr<KeepAwake> keepAwake, std::unique_ptr<SoundOutput> sound,
                             std::unique_ptr<ColorPicker> colorPicker, std::unique_ptr<EmojiPalette> emoji,
                             QObject* parent)
    : QObject(parent)
    , m_keepAwake(std::move(keepAwake))
    , m_sound(std::move(sound))
    , m_colorPicker(std::move(colorPicker))
    , m_emoji(std::move(emoji))
{
}

UtilityModels::~UtilityModels() = default;

} // namespace quorvelle
