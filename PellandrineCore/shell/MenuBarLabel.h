#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>

namespace pellandrine {

// What the status item shows at a glance: a symbol, and a count beside it while a coding agent
// needs the user or is working. Only one count is ever shown: needing input wins over working.
struct MenuBarLabel {
    QString symbol;
    std::optional<qint64> count;

    bool operator==(const MenuBarLabel&) const = default;

    [[nodiscard]] static MenuBarLabel forCounts(qint64 needsInput, qint64 working);
    // The count as plain decimal digits, no grouping; empty without a count.
    [[nodiscard]] QString countText() const;
};

} // namespace pellandrine
