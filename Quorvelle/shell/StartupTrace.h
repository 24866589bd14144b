#pragma once

#include <QtCore/QLoggingCategory>

class QQuickWindow;

namespace quorvelle {

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

// Where the start-up's time goes. With the logging category "quorvelle.startup" on, each step
// writes one line: how many milliseconds after the process was started it was reached, and the
// process's CPU time (all threads) by then. Off (the default) a step costs one test of the category.
//     QT_LOGGING_RULES=quorvelle.startup=true Quorvelle
namespace StartupTrace {

void mark(const char* step);
// Marks `step` when `window` has drawn its first frame.
void markFirstFrame(QQuickWindow& window, const char* step);

} // namespace StartupTrace

} // namespace quorvelle
