#pragma once

#include "ClipFilter.h"
#include "ClipItem.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <optional>

namespace pellandrine {

// A bulk cleanup of the history: the clips older than some seconds, those a filter selects, or
// all. It only chooses; the caller deletes. A kept clip (pinned or in a collection) is never chosen.
class ClipCleanup {
public:
    enum class Case { olderThan, matching, all };

    [[nodiscard]] static ClipCleanup olderThan(double seconds) { return ClipCleanup(Case::olderThan, seconds, {}); }
    [[nodiscard]] static ClipCleanup matching(const ClipFilter& filter) { return ClipCleanup(Case::matching, 0, filter); }
    [[nodiscard]] static ClipCleanup all() { return ClipCleanup(Case::all, 0, {}); }

    [[nodiscard]] Case which() const { return m_case; }
    // The payload of `olderThan`; 0 for the other cases.
    [[nodiscard]] double seconds() const { return m_seconds; }
    // The payload of `matching`; `all` for the other cases.
    [[nodiscard]] const ClipFilter& filter() const { return m_filter; }

    // The unkept clips this rule chooses, in library order. A clip exactly `seconds` old is not
    // older than that and stays.
    [[nodiscard]] QList<ClipItem> apply(const QList<ClipItem>& clips, const QDateTime& now) const;

    // The retention rule: the unkept clips older than `maxAge` seconds, and the unkept text clips
    // older than `sensitiveAfter` seconds whose text looks like a secret, a one-time code or a card
    // number. Either age may be absent, and then that part chooses nothing. Library order.
    [[nodiscard]] static QList<ClipItem> expired(const QList<ClipItem>& clips, std::optional<double> maxAge,
                                                 std::optional<double> sensitiveAfter, const QDateTime& now);

    bool operator==(const ClipCleanup&) const = default;

private:
    ClipCleanup(Case which, double seconds, const ClipFilter& filter)
        : m_case(which), m_seconds(seconds), m_filter(filter)
    {
    }

    Case m_case;
    double m_seconds;
    ClipFilter m_filter;
};

} // namespace pellandrine
