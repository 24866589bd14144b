#include "DockLog.h"

namespace quorvelle {

Q_LOGGING_CATEGORY(lcDock, "quorvelle.dock")

} // namespace quorvelle
