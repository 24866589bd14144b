#pragma once

#include <PellandrineCore/agents/AgentHome.h>
#include <PellandrineCore/agents/AgentSession.h>
#include <PellandrineCore/agents/AgentSessionReader.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>

namespace testing_support {

// A reader that answers whatever sessions the test set last; set it only between collections.
class FakeAgentReader final : public pellandrine::AgentSessionReader {
public:
    [[nodiscard]] QList<pellandrine::AgentSession> sessions(const pellandrine::AgentHome&,
                                                            const QDateTime&) const override;

    QList<pellandrine::AgentSession> answer;
};

} // namespace testing_support
