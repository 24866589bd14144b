#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <functional>

namespace quorvelle {

// The allocator keeps the pages of what was freed for the allocations to come, and gives back to
// the system only what lies at the very top of its heaps: after a large piece of work (a large
// clip read, a long history written) or a closed window, the process would otherwise rest with all
// of it. These hand the free pages of every heap back to the system. (A header only: the few
// lines cost no build of their own.)
namespace MemoryReturn {

// Here and now: for the end of work on a worker thread.
inline void now()
{
    ::malloc_trim(0);
}

inline std::atomic<bool> pending = false;

// Soon, on a worker thread, once however many ask meanwhile: for the main thread, which a trim of a
// large heap (some milliseconds) must not hold.
inline void soon()
{
    if (pending.exchange(true))
        return;
    QThreadPool::globalInstance()->start([] {
        // Cleared first: what is freed while this runs and asked for again is given back next time.
        pending = false;
        now();
    });
}

// Gives memory back soon after any window of the application is hidden (a panel or window closed,
// the bar put away): what it laid out and drew for its last showing has been freed by then.
// `release`, run on the main thread first, frees what only a collection finds (the script objects
// of the views that were destroyed). The watch it returns belongs to the application; deleted, it
// watches no more.
inline QObject* afterHiddenWindows(QCoreApplication& application, std::function<void()> release = {})
{
    class HiddenWindowsWatch final : public QObject {
    public:
        HiddenWindowsWatch(std::function<void()> release, QObject* parent)
            : QObject(parent)
            , m_release(std::move(release))
        {
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // A moment later: the items a view lets go of as it hides are deleted from the event
            // loop.
            if (event->type() == QEvent::Hide && watched->isWindowType())
                QTimer::singleShot(std::chrono::seconds(2), this, [this] {
                    if (m_release)
                        m_release();
                    soon();
                });
            return false;
        }

    private:
        std::function<void()> m_release;
    };
    auto* watch = new HiddenWindowsWatch(std::move(release), &application);
    application.installEventFilter(watch);
    return watch;
}

} // namespace MemoryReturn

} // namespace quorvelle
