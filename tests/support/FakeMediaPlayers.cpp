/*
 * Queues each question as a closure that runs in answer(), so a reply reflects the players as they
 * are then, not when asked.
 */
#include "FakeMediaPlayers.h"

namespace testing_support {

void FakeMediaPlayers::players(PlayersAnswer done)
{
    m_waiting.append([this, done = std::move(done)] {
        QStringList names = running.keys();
        // Silent players are still listed, once each: running {b} with silent {a, b} gives a, b.
        for (const QString& name : silent)
            if (!names.contains(name))
                names.append(name);
        names.sort();
        done(names);
    });
}

void FakeMediaPlayers::read(const QString& busName, ReadingAnswer done)
{
    reads.append(busName);
    m_waiting.append([this, busName, done = std::move(done)] {
        if (silent.contains(busName) || !running.contains(busName))
            done(std::nullopt);
        else
            done(running.value(busName));
    });
}

void FakeMediaPlayers::command(const QString& busName, const QString& method)
{
    commands.append({busName, method});
}

int FakeMediaPlayers::answer()
{
    int count = 0;
    while (!m_waiting.isEmpty()) {
        // Swapping the queue out lets replies ask new questions without disturbing this loop;
        // those are answered in the next pass.
        const QList<std::function<void()>> waiting = std::exchange(m_waiting, {});
        for (const auto& done : waiting) {
            done();
            ++count;
        }
    }
    return count;
}

} // namespace testing_support
