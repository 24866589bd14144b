#include "MainLoopScheduler.h"

#include <QtCore/QTimer>

namespace quorvelle {

void MainLoopScheduler::after(std::chrono::milliseconds delay, QObject* context, std::function<void()> task)
{
    // Short delays are animation steps: a precise timer keeps them from drifting by milliseconds.
    QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(task));
}

} // namespace quorvelle
