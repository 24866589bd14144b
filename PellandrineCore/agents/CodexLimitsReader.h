#pragma once

#include "AgentHome.h"
#include "CodexUsage.h"
#include "FolderChanges.h"
#include "LogFolderTree.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pellandrine {

// CodexUsage::limits kept between reads: the sessions folder's listing is kept (only folders in
// `changes` are listed again) and each log's last limits are remembered with its size and time,
// so a read with nothing changed makes no system call. One read at a time.
class CodexLimitsReader {
public:
    [[nodiscard]] std::optional<CodexUsage::Limits> limits(
        const AgentHome& home, const QDateTime& now, const FolderChanges& changes);
    // Every folder of the last listing: what a watch should report on.
    [[nodiscard]] QStringList folders() const { return m_tree.folders(); }

private:
    struct Remembered {
        qint64 size = 0;
        qint64 modifiedNanoseconds = 0;
        std::optional<CodexUsage::Limits> limits;
    };

    LogFolderTree m_tree { LogFolderTree::Shape::recursive };
    QHash<QString, Remembered> m_logs;
};

} // namespace pellandrine
