#pragma once

#include "platform/SystemLog.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace testing_support {

// Records every line so a test can assert what was logged.
class FakeSystemLog final : public quorvelle::SystemLog {
public:
    void write(const QString& what, const QString& error) override;

    [[nodiscard]] bool contains(const QString& fragment) const;

    QStringList lines;
};

} // namespace testing_support
