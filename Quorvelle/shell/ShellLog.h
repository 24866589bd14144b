#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The shell room's messages: QT_LOGGING_RULES="quorvelle.shell.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace quorvelle
