#include "HotKey.h"

#include "platform/GlobalHotKeys.h"
#include "platform/SystemLog.h"

#include <QtCore/QThread>

#include <atomic>

namespace quorvelle {

namespace {

std::atomic<quint32> nextID{1};

} // namespace

HotKey::HotKey(GlobalHotKeys& hotKeys, SystemLog& log, const KeyCombination& combination,
               std::function<void()> action, QObject* parent)
    : QObject(parent)
    , m_id(nextID++)
    , m_combination(combination)
    , m_action(std::move(action))
{
    if (const std::optional<QString> refusal = hotKeys.grab(m_id, combination)) {
        log.write(QStringLiteral("cannot register the hot key ") + combination.text(), *refusal);
        return;
    }
    m_isRegistered = true;
    connect(&hotKeys, &GlobalHotKeys::pressed, this, &HotKey::handlePress);
}

void HotKey::handlePress(quint32 id)
{
    Q_ASSERT(QThread::currentThread() == thread());
    // Every hot key hears every press; only the one it was registered under acts.
    if (id == m_id)
        m_action();
}

} // namespace quorvelle
