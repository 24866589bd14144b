#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The utilities room's messages: QT_LOGGING_RULES="quorvelle.utilities.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcUtilities)

} // namespace quorvelle
