#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The diskdoctor room's messages: QT_LOGGING_RULES="quorvelle.diskdoctor.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcDiskDoctor)

} // namespace quorvelle
