#include "ShellLog.h"

namespace quorvelle {

// Warnings and up unless turned on: nothing of this room's tracing prints by default.
Q_LOGGING_CATEGORY(lcShell, "quorvelle.shell", QtWarningMsg)

} // namespace quorvelle
