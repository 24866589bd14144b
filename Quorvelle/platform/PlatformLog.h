#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The platform room's messages: QT_LOGGING_RULES="quorvelle.platform.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace quorvelle
