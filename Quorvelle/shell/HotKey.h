#pragma once

#include "platform/KeyCombination.h"

#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorvelle {

// The hot key that toggles the clipboard shelf: registered by the application, and written beside
// the shelf's command in the status menu.
inline constexpr KeyCombination kShelfHotKey{'V', KeyCombination::alt | KeyCombination::super};

class GlobalHotKeys;
class SystemLog;

// One global hot key, registered when it is made and kept for the life of the process. A
// combination the desktop refuses is logged once, here, and then simply never fires.
class HotKey : public QObject {
    Q_OBJECT
public:
    HotKey(GlobalHotKeys& hotKeys, SystemLog& log, const KeyCombination& combination, std::function<void()> action,
           QObject* parent = nullptr);

    // Hot keys made together, registered with one request to the desktop (GlobalHotKeys::grabAll):
    // the same as making each in turn.
    [[nodiscard]] static std::vector<std::unique_ptr<HotKey>> makeAll(
        GlobalHotKeys& hotKeys, SystemLog& log, std::vector<std::pair<KeyCombination, std::function<void()>>> keys);

    // Unique in the process: taken from one counter that starts at 1.
    [[nodiscard]] quint32 id() const { return m_id; }
    [[nodiscard]] const KeyCombination& combination() const { return m_combination; }
    [[nodiscard]] bool isRegistered() const { return m_isRegistered; }

private:
    HotKey(GlobalHotKeys& hotKeys, SystemLog& log, quint32 id, const KeyCombination& combination,
        std::function<void()> action, const std::optional<QString>& refusal, QObject* parent);
    // Logs a refusal, or starts hearing the presses.
    void registered(GlobalHotKeys& hotKeys, SystemLog& log, const std::optional<QString>& refusal);
    void handlePress(quint32 id);

    quint32 m_id;
    KeyCombination m_combination;
    std::function<void()> m_action;
    bool m_isRegistered = false;
};

} // namespace quorvelle
