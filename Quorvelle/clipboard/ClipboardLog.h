#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The clipboard room's messages: QT_LOGGING_RULES="quorvelle.clipboard.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcClipboard)

} // namespace quorvelle
