/*
 * Declares a path provider that answers from a test's temporary home instead of the user's own
 * directories.
 */
#pragma once

#include "TempHome.h"

#include "platform/Paths.h"

#include <QtCore/QString>

namespace testing_support {

// Paths inside a TempHome.
class FakePaths final : public quorvelle::Paths {
public:
    explicit FakePaths(const TempHome& home);

    [[nodiscard]] QString home() const override;
    [[nodiscard]] QString dataHome() const override;
    [[nodiscard]] QString configHome() const override;
    [[nodiscard]] QString cacheHome() const override;
    [[nodiscard]] QString runtimeDir() const override;
    [[nodiscard]] QString downloads() const override;

private:
    // A reference, not a copy: the TempHome must outlive this object, so never construct it from a
    // temporary.
    const TempHome& m_home;
};

} // namespace testing_support
