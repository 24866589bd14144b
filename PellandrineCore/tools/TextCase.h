#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pellandrine {

// The case styles of the case tool, stored by raw value ("upper", "lower", "title", "camel",
// "snake").
enum class TextCase { upper, lower, title, camel, snake };

namespace TextCases {

// Every style, in the order above.
[[nodiscard]] QList<TextCase> allCases();
[[nodiscard]] QString rawValue(TextCase textCase);
// Exact, case-sensitive.
[[nodiscard]] std::optional<TextCase> fromRawValue(const QString& raw);
// The mode's label: "UPPER", "lower", "Title", "camelCase", "snake_case".
[[nodiscard]] QString title(TextCase textCase);

// The words of a text: runs of letters and numbers, each cut before an upper-case letter that
// follows a non-upper-case one or that starts a lower-case tail. So helloWorld gives hello,
// World; XMLParser gives XML, Parser; version2Update gives version2, Update.
[[nodiscard]] QStringList words(const QString& text);

// The text in the style. Title keeps the text's own spacing when it has white space and
// capitalises each white-space-separated word; otherwise it joins the words with spaces.
[[nodiscard]] QString apply(TextCase textCase, const QString& text);

} // namespace TextCases

} // namespace pellandrine
