#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The screennotes room's messages: QT_LOGGING_RULES="quorvelle.screennotes.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcScreenNotes)

} // namespace quorvelle
