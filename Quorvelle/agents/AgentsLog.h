#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The agents room's messages: QT_LOGGING_RULES="quorvelle.agents.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcAgents)

} // namespace quorvelle
