#pragma once

#include <PellandrineCore/agents/AgentSessionReader.h>

namespace testing_support {

// A reader that answers whatever sessions the test set last; set it only between collections.
class FakeAgentReader final : public pellandrine::AgentSessionReader {
public:
    [[nodiscard]] QList<pellandrine::AgentSession> sessions(const pellandrine::AgentHome&,
                                                            const QDateTime&) const override
    {
        return answer;
    }

    QList<pellandrine::AgentSession> answer;
};

} // namespace testing_support
