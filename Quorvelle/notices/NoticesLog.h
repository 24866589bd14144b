#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The notices room's messages: QT_LOGGING_RULES="quorvelle.notices.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcNotices)

} // namespace quorvelle
