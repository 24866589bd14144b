#include "FakeTrash.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace testing_support {

FakeTrash::~FakeTrash()
{
    std::lock_guard lock(m_lock);
    m_closing = true;
    m_changed.notify_all();
}

pellandrine::DiskAdvice::Move FakeTrash::move()
{
    return [this](const pellandrine::HeldPath& item) {
        const QString path = item.path();
        std::unique_lock lock(m_lock);
        ++m_attempts;
        m_changed.wait(lock, [&] { return !m_held || m_closing; });
        if (m_inUse.contains(path))
            return false;
        const QFileInfo info(path);
        const bool gone = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
        if (gone)
            m_moved << path;
        return gone;
    };
}

void FakeTrash::setInUse(const QSet<QString>& paths)
{
    std::lock_guard lock(m_lock);
    m_inUse = paths;
}

void FakeTrash::setHeld(bool held)
{
    std::lock_guard lock(m_lock);
    m_held = held;
    m_changed.notify_all();
}

QStringList FakeTrash::moved() const
{
    std::lock_guard lock(m_lock);
    return m_moved;
}

int FakeTrash::attempts() const
{
    std::lock_guard lock(m_lock);
    return m_attempts;
}

} // namespace testing_support
