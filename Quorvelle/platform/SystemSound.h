#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace quorvelle {

// Short event sounds of the desktop's sound theme. A missing theme, sound or sound server plays
// nothing and tells no one.
class SystemSound {
public:
    virtual ~SystemSound() = default;

    // The freedesktop event name that stands for one of the system sound names the models use
    // ("Glass" -> "complete"); empty for a name without one, which then plays nothing. The one table.
    [[nodiscard]] static QString eventFor(const QString& soundName);

    // Plays the theme's sound for an event name of the freedesktop sound naming ("complete").
    virtual void play(const QString& eventID) = 0;
    // Plays it again each time it ends, until stopLoop with the returned handle. A sound that cannot
    // be played ends the loop at once. A handle is never 0.
    [[nodiscard]] virtual quint32 startLoop(const QString& eventID) = 0;
    // Ends a loop, cutting the sound short; an ended or unknown handle does nothing.
    virtual void stopLoop(quint32 loop) = 0;
};

} // namespace quorvelle
