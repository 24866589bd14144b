#pragma once

#include "AgentSessionReader.h"

#include <QtCore/QByteArray>

#include <optional>

namespace pellandrine {

// Sessions of the Cursor editor's agent conversations (composers), from its state database. The
// only reader that reports needs-input; it derives the status from the age by its own thresholds.
class CursorReader final : public AgentSessionReader {
public:
    // The whole statement; the cutoff is its only parameter.
    static constexpr const char* query = "SELECT composerId, value FROM composerHeaders\n"
                                         "WHERE isArchived = 0 AND isSubagent = 0 AND lastUpdatedAt > ?\n"
                                         "ORDER BY lastUpdatedAt DESC\n"
                                         "LIMIT 50";
    // Younger than this a composer counts as working.
    static constexpr double workingFor = 30;
    // A composer header is small metadata; a value beyond this is not one.
    static constexpr qsizetype maxValueBytes = 4 * 1024 * 1024;

    [[nodiscard]] QList<AgentSession> sessions(const AgentHome& home, const QDateTime& now) const override;

    // The session of one composer row; nothing when the value is not a JSON object.
    [[nodiscard]] static std::optional<AgentSession> sessionFromRow(const QString& composerID, const QByteArray& value,
                                                                    const QDateTime& now);
};

} // namespace pellandrine
