#include "ExtraSound.h"

#include "platform/SystemSound.h"
#include "platform/UserDefaults.h"

namespace quorvelle {

namespace {

// Set from outside as a text, whatever it says (an empty one too); a switch written here is an
// empty text or no entry.
StoredFormat<bool> anyTextFormat()
{
    return {[](const UserDefaults& defaults, const QString& key, const bool&) {
                return defaults.kind(key) == UserDefaults::Kind::String;
            },
            [](UserDefaults& defaults, const QString& key, const bool& on) {
                if (on)
                    defaults.setString(key, QString());
                else
                    defaults.remove(key);
            }};
}

} // namespace

ExtraSound::ExtraSound(UserDefaults& defaults, SystemSound& sounds)
    : m_silenced(defaults, QStringLiteral("renderDesign"), false, anyTextFormat())
    , m_sounds(sounds)
{
}

void ExtraSound::play(const QString& soundName) const
{
    if (isSilenced())
        return;
    const QString event = SystemSound::eventFor(soundName);
    if (!event.isEmpty())
        m_sounds.play(event);
}

quint32 ExtraSound::startLoop(const QString& soundName) const
{
    const QString event = SystemSound::eventFor(soundName);
    if (isSilenced() || event.isEmpty())
        return 0;
    return m_sounds.startLoop(event);
}

void ExtraSound::stopLoop(quint32 loop) const
{
    if (loop != 0)
        m_sounds.stopLoop(loop);
}

} // namespace quorvelle
