#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The assistant room's messages: QT_LOGGING_RULES="quorvelle.assistant.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcAssistant)

} // namespace quorvelle
