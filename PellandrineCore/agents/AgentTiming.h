#pragma once

#include "AgentStatus.h"

namespace pellandrine {

// The time constants of agent monitoring, in seconds.
namespace AgentTiming {

// Only logs and rows changed after now minus this are read.
inline constexpr double lookback = 21600;
// A working session with no activity for longer becomes idle.
inline constexpr double workingIdleAfter = 600;
// A finished session with no activity for longer becomes idle.
inline constexpr double finishedIdleAfter = 7200;

// The status a session shows after `age` seconds without activity. Needs-input and idle never age.
[[nodiscard]] AgentStatus aged(AgentStatus status, double age);

} // namespace AgentTiming

} // namespace pellandrine
