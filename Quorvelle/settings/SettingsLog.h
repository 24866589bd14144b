#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The settings room's messages: QT_LOGGING_RULES="quorvelle.settings.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)

} // namespace quorvelle
