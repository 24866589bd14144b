#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// What one mode of a text tool makes of a text: the result to copy (none when the text does not
// suit the mode) and a one-line note that describes it.
struct TextToolOutcome {
    std::optional<QString> result;
    QString note;

    friend bool operator==(const TextToolOutcome&, const TextToolOutcome&) = default;
};

} // namespace pellandrine
