#include "ProcExeApplications.h"

#include <QtCore/QFileInfo>

namespace quorvelle {

ProcExeApplications::ProcExeApplications(QStringList dataDirs, QString proc)
    : m_ids(std::move(dataDirs))
    , m_proc(std::move(proc))
{
}

std::optional<QString> ProcExeApplications::applicationOf(qint32 pid) const
{
    if (pid <= 0)
        return std::nullopt;
    // The link of a process of another user cannot be read: no application.
    const QString program = QFileInfo(m_proc + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/exe")).symLinkTarget();
    if (program.isEmpty())
        return std::nullopt;
    DesktopApplicationIDs::Window window;
    window.executable = program;
    return m_ids.resolve(window);
}

} // namespace quorvelle
