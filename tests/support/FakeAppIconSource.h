#pragma once

#include "platform/AppIconSource.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QIcon>

namespace testing_support {

// Icons a test installs by id; counts how often it was asked.
class FakeAppIconSource final : public quorvelle::AppIconSource {
public:
    [[nodiscard]] QIcon iconForApplication(const QString& desktopID) const override;
    // Installs a plain rounded square of `color` as the application's icon.
    void installSquare(const QString& desktopID, const QColor& color);

    QHash<QString, QIcon> installed;
    mutable QHash<QString, int> lookups;
};

} // namespace testing_support
