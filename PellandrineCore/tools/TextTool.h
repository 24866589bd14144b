#pragma once

#include "TextToolOutcome.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pellandrine {

// The tools of the text-tool tiles, stored by raw value ("json", "base64", "hash", "textCase",
// "url"); each has an ordered list of modes.
enum class TextTool { json, base64, hash, textCase, url };

namespace TextTools {

[[nodiscard]] QList<TextTool> allTools();
[[nodiscard]] QString rawValue(TextTool tool);
// Exact, case-sensitive.
[[nodiscard]] std::optional<TextTool> fromRawValue(const QString& raw);
// The bar's widget kind of the tool ("jsonFormatter", "base64", "hash", "caseConverter", "urlTools").
[[nodiscard]] std::optional<TextTool> fromWidgetKind(const QString& kind);

// "JSON", "Base64", "Hash", "Case", "URL".
[[nodiscard]] QString titleWord(TextTool tool);
[[nodiscard]] QString symbol(TextTool tool);
// The name of the tool's system colour: "orange", "teal", "purple", "blue", "cyan".
[[nodiscard]] QString tint(TextTool tool);
// The mode names in order, never empty.
[[nodiscard]] QStringList modes(TextTool tool);
// The short label of the mode at `mode`, which is first clamped into the tool's modes.
[[nodiscard]] QString shortLabel(TextTool tool, qint64 mode);
// A stored mode clamped into the tool's modes (a value edited from outside can be anything).
[[nodiscard]] int effectiveMode(TextTool tool, qint64 stored);
// The settings key of the tool's stored mode: "textTool." + raw value + ".mode".
[[nodiscard]] QString modeKey(TextTool tool);
// The tile's title: the title word and the mode's name ("JSON · Pretty"); "Case" alone.
[[nodiscard]] QString title(TextTool tool, qint64 mode);

// Runs the tool's mode (clamped; every index past the first picks the second mode of a
// two-mode tool) on the text. Counts in notes are plain decimal.
[[nodiscard]] TextToolOutcome apply(TextTool tool, const QString& text, qint64 mode);

} // namespace TextTools

} // namespace pellandrine
