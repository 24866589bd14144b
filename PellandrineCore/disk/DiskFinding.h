#pragma once

#include "CleanupItem.h"
#include "FindingRule.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace pellandrine {

// The result of one cleanup rule: its items, largest first, and the sentence that explains them.
struct DiskFinding {
    FindingRule rule;
    QList<CleanupItem> items;
    QString reason;

    // A list of findings holds at most one per rule, so the rule's raw value identifies it.
    [[nodiscard]] QString id() const { return rule.rawValue(); }
    // The sum of the items' bytes.
    [[nodiscard]] qint64 bytes() const;
};

} // namespace pellandrine
