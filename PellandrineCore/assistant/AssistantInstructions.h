#pragma once

#include "ChatTool.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace pellandrine {

// What Ask Buddy's language model is told before the first question, and the four tools it may
// call. The tools' names are what the model calls; AssistantActions does what each asks.
namespace AssistantInstructions {

inline constexpr char agentsStatusTool[] = "agentsStatus";
inline constexpr char addWidgetTool[] = "addWidgetToDock";
inline constexpr char removeWidgetTool[] = "removeWidget";
inline constexpr char switchProfileTool[] = "switchProfile";

// Four lines: who Buddy is, how to answer, what the bar holds, then "Widgets: " and every title
// of the catalogue in its order.
[[nodiscard]] QString text();
// agentsStatus, addWidgetToDock, removeWidget and switchProfile, in that order.
[[nodiscard]] QList<ChatTool> tools();

} // namespace AssistantInstructions

} // namespace pellandrine
