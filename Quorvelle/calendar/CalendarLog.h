#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The calendar room's messages: QT_LOGGING_RULES="quorvelle.calendar.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcCalendar)

} // namespace quorvelle
