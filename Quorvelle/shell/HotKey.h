#pragma once

#include "platform/KeyCombination.h"

#include <QtCore/QObject>

#include <functional>

namespace quorvelle {

class GlobalHotKeys;
class SystemLog;

// One global hot key, registered when it is made and kept for the life of the process. A
// combination the desktop refuses is logged once, here, and then simply never fires.
class HotKey : public QObject {
    Q_OBJECT
public:
    HotKey(GlobalHotKeys& hotKeys, SystemLog& log, const KeyCombination& combination, std::function<void()> action,
           QObject* parent = nullptr);

    // Unique in the process: taken from one counter that starts at 1.
    [[nodiscard]] quint32 id() const { return m_id; }
    [[nodiscard]] const KeyCombination& combination() const { return m_combination; }
    [[nodiscard]] bool isRegistered() const { return m_isRegistered; }

private:
    void handlePress(quint32 id);

    quint32 m_id;
    KeyCombination m_combination;
    std::function<void()> m_action;
    bool m_isRegistered = false;
};

} // namespace quorvelle
