/*
 * Turns a working or finished status idle once its age is strictly above that status's limit: 600
 * seconds still count as working, 601 do not. A negative age changes nothing.
 */
#include "AgentTiming.h"

namespace pellandrine::AgentTiming {

AgentStatus aged(AgentStatus status, double age)
{
    switch (status) {
    case AgentStatus::working:
        return age > workingIdleAfter ? AgentStatus(AgentStatus::idle) : status;
    case AgentStatus::finished:
        return age > finishedIdleAfter ? AgentStatus(AgentStatus::idle) : status;
    case AgentStatus::needsInput:
    case AgentStatus::idle:
        break;
    }
    return status;
}

} // namespace pellandrine::AgentTiming
