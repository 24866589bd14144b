#pragma once

#include "TempHome.h"

#include "platform/Paths.h"

namespace testing_support {

// Paths inside a TempHome.
class FakePaths final : public quorvelle::Paths {
public:
    explicit FakePaths(const TempHome& home) : m_home(home) {}

    [[nodiscard]] QString home() const override { return m_home.home(); }
    [[nodiscard]] QString dataHome() const override { return m_home.dataHome(); }
    [[nodiscard]] QString configHome() const override { return m_home.configHome(); }
    [[nodiscard]] QString cacheHome() const override { return m_home.cacheHome(); }
    [[nodiscard]] QString runtimeDir() const override { return m_home.runtimeDir(); }
    [[nodiscard]] QString downloads() const override { return m_home.home() + QStringLiteral("/Downloads"); }

private:
    const TempHome& m_home;
};

} // namespace testing_support
