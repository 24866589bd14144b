#pragma once

#include "AgentSession.h"

#include <QtCore/QString>

namespace pellandrine {

// The texts of a session's row in the agents shelf.
namespace AgentRowText {

// The tool's name, the project and the detail, each when present (an empty one too), joined
// with " · ".
[[nodiscard]] QString subtitle(const AgentSession& session);

// How long ago, in the narrow numeric form: "12s ago", "5m ago", "3h ago", "2d ago", "1w ago",
// "4mo ago", "1y ago"; the largest whole unit. A time in the future (a clock that moved back)
// reads as "0s ago".
[[nodiscard]] QString age(qint64 seconds);

} // namespace AgentRowText

} // namespace pellandrine
