#include "ExtraSound.h"

#include "platform/SystemSound.h"
#include "platform/UserDefaults.h"

namespace quorvelle {

bool ExtraSound::isSilenced() const
{
    return m_defaults.kind(QStringLiteral("renderDesign")) == UserDefaults::Kind::String;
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
