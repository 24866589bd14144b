#pragma once

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QCoreApplication>
#include <QtCore/QFutureWatcher>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>

#include <chrono>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvelle {

// How a model hands work to a thread: the work gets plain values in and gives a plain value back,
// and the answer reaches `receiver` on its own thread, or nowhere once the receiver is gone. The
// answer travels through a watcher that the receiver owns, so destroying the receiver while the
// work runs drops the answer: no continuation ever runs for a destroyed object (a continuation
// attached with QFuture::then and a context does, and asserts).
class BackgroundWork {
public:
    // Runs `work()` on `pool` and calls `done(result)` on the receiver's thread when it finishes.
    template <typename Work, typename Done>
    static void run(QObject* receiver, QThreadPool* pool, Work&& work, Done&& done)
    {
        using Result = std::invoke_result_t<Work>;
        auto* watcher = new QFutureWatcher<Result>(receiver);
        QObject::connect(watcher, &QFutureWatcherBase::finished, receiver,
                         [watcher, done = std::forward<Done>(done)]() mutable {
                             watcher->deleteLater();
                             if constexpr (std::is_void_v<Result>)
                                 done();
                             else
                                 done(watcher->result());
                         });
        watcher->setFuture(QtConcurrent::run(pool, std::forward<Work>(work)));
    }

    // Delivers the answers already handed back to `receiver` (for waits in tests and before
    // quitting). An answer may start more work and let its own watcher go, so a copy of the
    // watchers is walked, passing over any gone meanwhile.
    static void deliver(QObject* receiver)
    {
        QCoreApplication::sendPostedEvents(receiver);
        const QObjectList current = receiver->children();
        const QList<QPointer<QObject>> watchers(current.cbegin(), current.cend());
        for (const QPointer<QObject>& child : watchers)
            if (child)
                QCoreApplication::sendPostedEvents(child);
    }

    // For a destructor whose object lends the work something it must not outlive: waits for the
    // pool's work for at most `grace`. Work that does not end by then (a file system that stopped
    // answering) keeps its pool, which is let go rather than waited on, so quitting never hangs.
    static void finish(std::unique_ptr<QThreadPool>& pool, std::chrono::milliseconds grace)
    {
        if (!pool || pool->waitForDone(int(grace.count())))
            return;
        // Kept where a leak check still finds it: it is let go on purpose, not lost.
        static auto* abandoned = new std::vector<QThreadPool*>;
        abandoned->push_back(pool.release());
    }
};

} // namespace quorvelle
