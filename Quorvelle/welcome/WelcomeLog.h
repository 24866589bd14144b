#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The welcome room's messages: QT_LOGGING_RULES="quorvelle.welcome.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcWelcome)

} // namespace quorvelle
