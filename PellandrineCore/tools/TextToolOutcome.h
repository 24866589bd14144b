#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QLatin1StringView>
#include <QtCore/QString>

#include <algorithm>
#include <optional>
#include <utility>

namespace pellandrine {

// A tool's result: a text, or one known to be ASCII (a Base64 encoding) kept as its bytes until it
// is shown or copied. A QString of a large result is twice its ASCII bytes, all of it memory the
// kernel hands over fresh, which for the Base64 of a large clip cost more than the encoding.
class TextToolResult {
public:
    TextToolResult() = default;
    TextToolResult(QString text) // NOLINT(google-explicit-constructor): any text is a result
        : m_text(std::move(text))
    {
    }

    // Bytes that are all ASCII, so each is one character.
    [[nodiscard]] static TextToolResult fromAscii(QByteArray ascii)
    {
        TextToolResult result;
        result.m_ascii = std::move(ascii);
        result.m_isAscii = true;
        return result;
    }

    // The whole text, made when asked for (what a click copies).
    [[nodiscard]] QString text() const { return m_isAscii ? QString::fromLatin1(m_ascii) : m_text; }
    // The text's first `count` UTF-16 units (all of it when shorter).
    [[nodiscard]] QString first(qsizetype count) const
    {
        const qsizetype size = std::min(std::max<qsizetype>(count, 0), this->size());
        return m_isAscii ? QString::fromLatin1(m_ascii.first(size)) : m_text.first(size);
    }
    // In UTF-16 units, as QString::size.
    [[nodiscard]] qsizetype size() const { return m_isAscii ? m_ascii.size() : m_text.size(); }
    [[nodiscard]] bool isAscii() const { return m_isAscii; }
    // The ASCII bytes; empty unless isAscii().
    [[nodiscard]] const QByteArray& ascii() const { return m_ascii; }
    // Whether both hold the very same data (a cheap test that nothing changed, not a comparison).
    [[nodiscard]] bool sharesDataWith(const TextToolResult& other) const
    {
        if (m_isAscii != other.m_isAscii || size() != other.size())
            return false;
        return m_isAscii ? m_ascii.constData() == other.m_ascii.constData()
                         : m_text.constData() == other.m_text.constData();
    }

    friend bool operator==(const TextToolResult& a, const QString& b)
    {
        return a.m_isAscii ? QLatin1StringView(a.m_ascii) == b : a.m_text == b;
    }
    friend bool operator==(const TextToolResult& a, const TextToolResult& b)
    {
        if (a.m_isAscii && b.m_isAscii)
            return a.m_ascii == b.m_ascii;
        return b.m_isAscii ? QLatin1StringView(b.m_ascii) == a.m_text : a == b.m_text;
    }

private:
    QString m_text;
    QByteArray m_ascii;
    bool m_isAscii = false;
};

// What one mode of a text tool makes of a text: the result to copy (none when the text does not
// suit the mode) and a one-line note that describes it.
struct TextToolOutcome {
    std::optional<TextToolResult> result;
    QString note;

    friend bool operator==(const TextToolOutcome&, const TextToolOutcome&) = default;
};

} // namespace pellandrine
