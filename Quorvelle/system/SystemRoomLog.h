#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The system room's messages, apart from the application log (platform/SystemLog):
// QT_LOGGING_RULES="quorvelle.system.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcSystemRoom)

} // namespace quorvelle
