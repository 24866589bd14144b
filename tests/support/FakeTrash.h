#pragma once

#include <PellandrineCore/disk/DiskAdvice.h>

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <condition_variable>
#include <mutex>

namespace testing_support {

// A Trash a test watches: a move deletes the path (so the item is gone, as after a real move) and
// records it; paths in `inUse` refuse to move. While held, each move waits for a release.
// Thread-safe; its destructor lets a waiting move go.
class FakeTrash {
public:
    ~FakeTrash();

    [[nodiscard]] pellandrine::DiskAdvice::Move move();

    void setInUse(const QSet<QString>& paths);
    void setHeld(bool held);
    [[nodiscard]] QStringList moved() const;
    // Moves asked for so far, whether they went or not.
    [[nodiscard]] int attempts() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    QSet<QString> m_inUse;
    QStringList m_moved;
    int m_attempts = 0;
    bool m_held = false;
    bool m_closing = false;
};

} // namespace testing_support
