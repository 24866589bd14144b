#pragma once

#include "platform/SystemLog.h"

namespace quorvelle {

// Writes each line to syslog (ident "Quorvelle") and to stderr.
class SyslogSystemLog final : public SystemLog {
public:
    SyslogSystemLog();
    ~SyslogSystemLog() override;

    void write(const QString& what, const QString& error) override;
};

} // namespace quorvelle
