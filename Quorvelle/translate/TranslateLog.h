#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The translate room's messages: QT_LOGGING_RULES="quorvelle.translate.debug=true" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(lcTranslate)

} // namespace quorvelle
