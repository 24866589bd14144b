#include "DetachedStart.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

namespace quorvelle {

bool DetachedStart::start(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

bool DetachedStart::openUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // Encoded, so a path's bytes that are no UTF-8 reach the opener as they are.
    return start(opener, {QString::fromLatin1(url.toEncoded())});
}

} // namespace quorvelle
