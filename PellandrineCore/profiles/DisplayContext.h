#pragma once

#include "DisplaySnapshot.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The display situation a profile can be tied to.
enum class DisplayContext { builtinOnly, external };

[[nodiscard]] QString rawValue(DisplayContext context);
// Exact, case-sensitive match of "builtinOnly" or "external".
[[nodiscard]] std::optional<DisplayContext> displayContextFromRawValue(const QString& raw);

// External as soon as one display is not built in; no displays at all count as built-in only.
[[nodiscard]] DisplayContext displayContextFor(const QList<DisplaySnapshot>& displays);

} // namespace pellandrine
