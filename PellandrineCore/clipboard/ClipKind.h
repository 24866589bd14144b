#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// What a clip holds. Stored by its raw value ("text", "link", "color", "image", "file"); any
// other raw value is not a kind, and a library that holds one does not load.
class ClipKind {
public:
    enum Value { text, link, color, image, file };

    constexpr ClipKind(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // Every kind, in the order above.
    [[nodiscard]] static QList<ClipKind> allCases();

    [[nodiscard]] QString rawValue() const;
    // Exact, case-sensitive: "TEXT" is not a kind.
    [[nodiscard]] static std::optional<ClipKind> fromRawValue(QStringView raw);

    // The kind of a copied text: `color` for a hex or rgb()/hsl() notation, `link` for an http or
    // https address with a host, `text` for everything else. Never `image` or `file`: those come
    // from the pasteboard's types, not from text.
    [[nodiscard]] static ClipKind classify(const QString& text);

private:
    Value m_value;
};

} // namespace pellandrine
