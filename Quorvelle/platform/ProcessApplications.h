#pragma once

#include <QtCore/QString>

#include <optional>

namespace quorvelle {

// Which installed application a running process belongs to, as its desktop-file id.
class ProcessApplications {
public:
    virtual ~ProcessApplications() = default;

    // Nothing for a process without an application (a daemon, a kernel thread) or one that ended.
    [[nodiscard]] virtual std::optional<QString> applicationOf(qint32 pid) const = 0;
};

} // namespace quorvelle
