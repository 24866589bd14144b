#pragma once

#include "DiskFinding.h"
#include "DiskItem.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace pellandrine {

// What Disk Doctor tells the language model: the standing instructions and the plain-text facts
// of a scan, a finding or one item, with the prompts built around them. Only metadata (names,
// paths, sizes, dates, counts and the rule texts) ever goes in; never a file's contents.
namespace DiskDoctorFacts {

// Six children at most describe a scan; eight items at most describe a finding.
inline constexpr int largestShown = 6;
inline constexpr int itemsShown = 8;

// Five lines joined by line feeds, with none at the end.
[[nodiscard]] QString instructions();

// "Scanned <path>: <size>, <n> files.", "Largest:" with the first six children, "Findings:" with a
// line per finding.
[[nodiscard]] QString scanFacts(const DiskItem& root, const QList<DiskFinding>& findings);
// "- <title>: <size>, risk <word>", and ", shown only" when its items may not be moved.
[[nodiscard]] QString findingLine(const DiskFinding& finding);
// The rule, its risk and reason, then the first eight items with their sizes.
[[nodiscard]] QString findingFacts(const DiskFinding& finding);

// Writes a date for the facts (the abbreviated date, no time).
using DateFormat = std::function<QString(const QDateTime&)>;
// The item's path, kind, size, file count and dates, and the rule-based answer about it.
[[nodiscard]] QString itemFacts(const DiskItem& item, const QString& ruleAnswer, const DateFormat& formatDate);
// "file", "folder", "package" or "smallItems".
[[nodiscard]] QString kindName(DiskItem::Kind kind);

[[nodiscard]] QString headlinePrompt(const QString& scanFacts);
[[nodiscard]] QString explanationPrompt(const QString& findingFacts);
// A blank question asks whether the item is safe to delete.
[[nodiscard]] QString questionPrompt(const QString& question, const QString& itemFacts);

} // namespace DiskDoctorFacts

} // namespace pellandrine
