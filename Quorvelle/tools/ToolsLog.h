#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The tools room's messages: QT_LOGGING_RULES="quorvelle.tools.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcTools)

} // namespace quorvelle
