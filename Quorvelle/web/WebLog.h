#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The web room's messages: QT_LOGGING_RULES="quorvelle.web.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcWeb)

} // namespace quorvelle
