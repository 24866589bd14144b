#pragma once

#include "platform/GlobalHotKeys.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <cstdint>

namespace quorvelle {

// Hot keys as passive key grabs on the root window of Qt's X connection. Each combination is
// grabbed four times, plain and with Num Lock, Caps Lock or both, since X matches modifiers
// exactly. Presses arrive through Qt's event stream, before Qt looks for a window of its own.
// Each press of a combination is reported once, however long it is held and however the key
// repeats: the grabs report every key of theirs on the root window (never on a window of ours
// that has the keyboard), and the focus changes a grab of the keyboard announces are kept from
// Qt, which would otherwise take our key window for inactive while a hot key is held.
class X11GlobalHotKeys final : public GlobalHotKeys, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    X11GlobalHotKeys();
    ~X11GlobalHotKeys() override;

    [[nodiscard]] std::optional<QString> grab(quint32 id, const KeyCombination& combination) override;
    [[nodiscard]] QList<std::optional<QString>> grabAll(const QList<Request>& requests) override;

    // The X key code of a key by its place on a standard keyboard (evdev numbering, as every
    // current X server uses); 0 for a key outside the table.
    [[nodiscard]] static std::uint8_t keyCode(char key);

private:
    struct Grab {
        quint32 id;
        std::uint8_t keyCode;
        std::uint16_t modifiers;
    };
    struct Masks {
        std::uint16_t alt = 0;
        std::uint16_t super = 0;
        std::uint16_t numLock = 0;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void readMasks();

    QList<Grab> m_grabs;
    Masks m_masks;
    bool m_masksRead = false;
    bool m_filterInstalled = false;
    // Keys held down now, so that the key's auto-repeat reports one press.
    QSet<std::uint8_t> m_down;
    // When each key was last released (server time): a press at that same moment is the
    // auto-repeat of a server that reports it as a release and a press.
    QHash<std::uint8_t, std::uint32_t> m_releasedAt;
};

} // namespace quorvelle
