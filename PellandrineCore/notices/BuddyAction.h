#pragma once

#include <PellandrineCore/agents/AgentKind.h>

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace pellandrine {

// What a notice offers the user. Equal when the case and its payload are equal; what pressing
// one does is the notice center's business.
class BuddyAction {
public:
    enum class Kind { join, openAgent, snooze, openDiskCleanup, openInbox };

    // Join a meeting at its link.
    [[nodiscard]] static BuddyAction join(const QUrl& url);
    // Bring an agent's application to the front.
    [[nodiscard]] static BuddyAction openAgent(AgentKind agent);
    // Bring the notice back after some minutes.
    [[nodiscard]] static BuddyAction snooze(int minutes);
    [[nodiscard]] static BuddyAction openDiskCleanup();
    [[nodiscard]] static BuddyAction openInbox();

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The payloads; each is meaningful only for its own case.
    [[nodiscard]] const QUrl& url() const { return m_url; }
    [[nodiscard]] AgentKind agent() const { return m_agent; }
    [[nodiscard]] int minutes() const { return m_minutes; }

    // The button text.
    [[nodiscard]] QString label() const;

    friend bool operator==(const BuddyAction& a, const BuddyAction& b);

private:
    explicit BuddyAction(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind;
    QUrl m_url;
    AgentKind m_agent = AgentKind::claudeCode;
    int m_minutes = 0;
};

[[nodiscard]] size_t qHash(const BuddyAction& action, size_t seed = 0) noexcept;

} // namespace pellandrine
