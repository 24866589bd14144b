#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The focus room's messages: QT_LOGGING_RULES="quorvelle.focus.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcFocus)

} // namespace quorvelle
