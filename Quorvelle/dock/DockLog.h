#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The dock room's messages: QT_LOGGING_RULES="quorvelle.dock.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcDock)

} // namespace quorvelle
