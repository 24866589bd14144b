#pragma once

#include "platform/AppIconSource.h"

#include <QtCore/QHash>

namespace testing_support {

// Icons a test installs by id; counts how often it was asked.
class FakeAppIconSource final : public quorvelle::AppIconSource {
public:
    [[nodiscard]] QIcon iconForApplication(const QString& desktopID) const override
    {
        ++lookups[desktopID];
        return installed.value(desktopID);
    }

    QHash<QString, QIcon> installed;
    mutable QHash<QString, int> lookups;
};

} // namespace testing_support
