#include "DockLog.h"

namespace quorvelle {

// Warnings and up unless turned on: nothing of this room's tracing prints by default.
Q_LOGGING_CATEGORY(lcDock, "quorvelle.dock", QtWarningMsg)

} // namespace quorvelle
