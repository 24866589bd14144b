#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace quorvelle {

class SystemSound;
class UserDefaults;

// The sounds of the alarm, the quick timer and the break reminders, by their system sound names
// ("Glass", "Purr", "Tink"). A string under "renderDesign", which something outside the app sets,
// silences them all; a name without a sound plays nothing.
class ExtraSound {
public:
    ExtraSound(const UserDefaults& defaults, SystemSound& sounds)
        : m_defaults(defaults)
        , m_sounds(sounds)
    {
    }

    [[nodiscard]] bool isSilenced() const;
    // Plays the sound once, unless silenced.
    void play(const QString& soundName) const;
    // Plays the sound over and over until stopLoop; nothing when silenced or without a sound.
    [[nodiscard]] quint32 startLoop(const QString& soundName) const;
    void stopLoop(quint32 loop) const;

private:
    const UserDefaults& m_defaults;
    SystemSound& m_sounds;
};

} // namespace quorvelle
