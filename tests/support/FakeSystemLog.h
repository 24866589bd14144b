#pragma once

#include "platform/SystemLog.h"

#include <QtCore/QStringList>

namespace testing_support {

// Records every line so a test can assert what was logged.
class FakeSystemLog final : public quorvelle::SystemLog {
public:
    void write(const QString& what, const QString& error) override { lines.append(format(what, error)); }

    [[nodiscard]] bool contains(const QString& fragment) const
    {
        for (const auto& line : lines)
            if (line.contains(fragment))
                return true;
        return false;
    }

    QStringList lines;
};

} // namespace testing_support
