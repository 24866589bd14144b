#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The media room's messages: QT_LOGGING_RULES="quorvelle.media.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcMedia)

} // namespace quorvelle
