#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Checks JSON and re-lays it: only the white space between tokens changes, never the order of
// keys, the text of numbers or the content of strings.
namespace JSONTool {

// Strict JSON (RFC 8259), a lone scalar allowed. Nesting deeper than 1024 levels counts as
// invalid; numbers of any size are valid (1e400, integers beyond 64 bits) and kept as written.
[[nodiscard]] bool isValid(const QString& text);

// Pretty: one member or element per line, `indent` repeated once per level, ": " after keys,
// empty containers as "{}" and "[]". Minified: no white space outside strings. No line feed at
// the end. Nothing when the text is not valid JSON.
[[nodiscard]] std::optional<QString> format(const QString& text, bool pretty, const QString& indent);

} // namespace JSONTool

} // namespace pellandrine
