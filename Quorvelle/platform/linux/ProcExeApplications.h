#pragma once

#include "DesktopApplicationIDs.h"
#include "platform/ProcessApplications.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace quorvelle {

// A process's application from the program it runs (/proc/<pid>/exe), matched against the
// desktop entries' Exec keys.
class ProcExeApplications final : public ProcessApplications {
public:
    // `dataDirs` as DesktopEntryIcons::dataDirs gives them; `proc` is the /proc folder.
    explicit ProcExeApplications(QStringList dataDirs, QString proc = QStringLiteral("/proc"));

    [[nodiscard]] std::optional<QString> applicationOf(qint32 pid) const override;

private:
    DesktopApplicationIDs m_ids;
    QString m_proc;
};

} // namespace quorvelle
