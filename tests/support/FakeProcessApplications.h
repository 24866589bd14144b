#pragma once

#include "platform/ProcessApplications.h"

#include <QtCore/QHash>

namespace testing_support {

// Processes a test says belong to an application; counts the lookups.
class FakeProcessApplications final : public quorvelle::ProcessApplications {
public:
    [[nodiscard]] std::optional<QString> applicationOf(qint32 pid) const override;

    QHash<qint32, QString> applications;
    mutable int lookups = 0;
};

} // namespace testing_support
