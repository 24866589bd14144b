/*
 * Returns the list the test stored, whatever home and time are passed.
 */
#include "FakeAgentReader.h"

namespace testing_support {

QList<pellandrine::AgentSession> FakeAgentReader::sessions(const pellandrine::AgentHome&, const QDateTime&) const
{
    return answer;
}

} // namespace testing_support
