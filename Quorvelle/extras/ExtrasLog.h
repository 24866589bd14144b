#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The extras room's messages: QT_LOGGING_RULES="quorvelle.extras.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcExtras)

} // namespace quorvelle
