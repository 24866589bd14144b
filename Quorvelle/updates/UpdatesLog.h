#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The updates room's messages: QT_LOGGING_RULES="quorvelle.updates.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcUpdates)

} // namespace quorvelle
