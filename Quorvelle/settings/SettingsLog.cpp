/*
 * Defines the logging category for the settings code's messages.
 */
#include "SettingsLog.h"

namespace quorvelle {

Q_LOGGING_CATEGORY(lcSettings, "quorvelle.settings")

} // namespace quorvelle
