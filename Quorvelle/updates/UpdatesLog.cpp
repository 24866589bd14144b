/*
 * Defines the logging category through which the updates code reports.
 */
#include "UpdatesLog.h"

namespace quorvelle {

Q_LOGGING_CATEGORY(lcUpdates, "quorvelle.updates")

} // namespace quorvelle
