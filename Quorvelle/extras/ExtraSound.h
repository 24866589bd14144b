#pragma once

#include "storage/StoredSetting.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace quorvelle {

class SystemSound;

// The sounds of the alarm, the quick timer and the break reminders, by their system sound names
// ("Glass", "Purr", "Tink"). A string under "renderDesign", which something outside the app sets,
// silences them all; a name without a sound plays nothing.
class ExtraSound {
public:
    ExtraSound(UserDefaults& defaults, SystemSound& sounds);

    [[nodiscard]] bool isSilenced() const { return m_silenced.value(); }
    // Plays the sound once, unless silenced.
    void play(const QString& soundName) const;
    // Plays the sound over and over until stopLoop; nothing when silenced or without a sound.
    [[nodiscard]] quint32 startLoop(const QString& soundName) const;
    void stopLoop(quint32 loop) const;

private:
    StoredSetting<bool> m_silenced;
    SystemSound& m_sounds;
};

} // namespace quorvelle
