#pragma once

#include "platform/InstalledApplications.h"

#include <QtCore/QList>

namespace testing_support {

// The applications a test installs, in the order given; `name` finds them by id.
class FakeInstalledApplications final : public quorvelle::InstalledApplications {
public:
    [[nodiscard]] QList<Application> list() const override { return installed; }
    [[nodiscard]] std::optional<QString> name(const QString& desktopID) const override;

    QList<Application> installed;
};

} // namespace testing_support
