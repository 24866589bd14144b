/*
 * Formats each message once and sends the same UTF-8 text to syslog, at warning level, and to the
 * error stream.
 */
#include "SyslogSystemLog.h"

#include <cstdio>
#include <syslog.h>

namespace quorvelle {

SyslogSystemLog::SyslogSystemLog()
{
    ::openlog("Quorvelle", LOG_PID, LOG_USER);
}

SyslogSystemLog::~SyslogSystemLog()
{
    ::closelog();
}

void SyslogSystemLog::write(const QString& what, const QString& error)
{
    // Kept in a local because both calls below read its raw bytes.
    const QByteArray line = format(what, error).toUtf8();
    ::syslog(LOG_WARNING, "%s", line.constData());
    std::fprintf(stderr, "%s\n", line.constData());
}

} // namespace quorvelle
