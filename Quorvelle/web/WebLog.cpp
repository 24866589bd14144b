#include "WebLog.h"

namespace quorvelle {

// Warnings and up unless turned on: nothing of this room's tracing prints by default.
Q_LOGGING_CATEGORY(lcWeb, "quorvelle.web", QtWarningMsg)

} // namespace quorvelle
