#pragma once

#include <QtCore/QString>

namespace quorvelle {

// Short event sounds of the desktop's sound theme. A missing theme, sound or sound server plays
// nothing and tells no one.
class SystemSound {
public:
    virtual ~SystemSound() = default;

    // Plays the theme's sound for an event name of the freedesktop sound naming ("complete").
    virtual void play(const QString& eventID) = 0;
};

} // namespace quorvelle
