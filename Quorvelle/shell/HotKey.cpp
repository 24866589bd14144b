/*
 * Binds key combinations to actions through the shared GlobalHotKeys. A key is grabbed either
 * singly by the first constructor or together with others by makeAll, and both ways end in
 * registered, which connects to the press signal only if there was no refusal. Presses then reach
 * handlePress, which picks out its own by id.
 */
#include "HotKey.h"

#include "platform/GlobalHotKeys.h"
#include "platform/SystemLog.h"

#include <QtCore/QThread>

#include <atomic>

namespace quorvelle {

namespace {

// Shared by both ways of making a key, so their ids do not collide; atomic, so this holds across
// threads too.
std::atomic<quint32> nextID{1};

} // namespace

HotKey::HotKey(GlobalHotKeys& hotKeys, SystemLog& log, const KeyCombination& combination,
               std::function<void()> action, QObject* parent)
    : QObject(parent)
    , m_id(nextID++)
    , m_combination(combination)
    , m_action(std::move(action))
{
    registered(hotKeys, log, hotKeys.grab(m_id, combination));
}

HotKey::HotKey(GlobalHotKeys& hotKeys, SystemLog& log, quint32 id, const KeyCombination& combination,
    std::function<void()> action, const std::optional<QString>& refusal, QObject* parent)
    : QObject(parent)
    , m_id(id)
    , m_combination(combination)
    , m_action(std::move(action))
{
    registered(hotKeys, log, refusal);
}

// Requests, refusals and keys are matched by index, so their order must stay the same. A refused
// key still yields an object, which keeps the result as long as `keys`.
std::vector<std::unique_ptr<HotKey>> HotKey::makeAll(
    GlobalHotKeys& hotKeys, SystemLog& log, std::vector<std::pair<KeyCombination, std::function<void()>>> keys)
{
    QList<GlobalHotKeys::Request> requests;
    for (const auto& [combination, action] : keys)
        requests.append({ nextID++, combination });
    const QList<std::optional<QString>> refusals = hotKeys.grabAll(requests);
    std::vector<std::unique_ptr<HotKey>> made;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        made.push_back(std::unique_ptr<HotKey>(new HotKey(hotKeys, log, requests[qsizetype(i)].id, keys[i].first,
            std::move(keys[i].second), refusals.value(qsizetype(i)), nullptr)));
    }
    return made;
}

void HotKey::registered(GlobalHotKeys& hotKeys, SystemLog& log, const std::optional<QString>& refusal)
{
    if (refusal) {
        log.write(QStringLiteral("cannot register the hot key ") + m_combination.text(), *refusal);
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
