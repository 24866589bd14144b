#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The buddy room's messages: QT_LOGGING_RULES="quorvelle.buddy.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcBuddy)

} // namespace quorvelle
