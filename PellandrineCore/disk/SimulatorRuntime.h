#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// An installed simulator runtime of the other desktop's developer tools. Linux has no such
// runtimes and nothing lists them; the value stays so the analyzer's runtime rule keeps its
// shape, and it is always handed an empty list here.
struct SimulatorRuntime {
    QString identifier;
    QString platform;
    QString version;
    qint64 bytes = 0;
    std::optional<QDateTime> lastUsed;
    bool isDeletable = false;
    QString path;

    // The platform's name, one space and the version ("visionOS 2.0", "Simulator 1.0").
    [[nodiscard]] QString displayName() const;

    friend bool operator==(const SimulatorRuntime&, const SimulatorRuntime&) = default;
};

} // namespace pellandrine
