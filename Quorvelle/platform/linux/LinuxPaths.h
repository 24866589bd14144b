#pragma once

#include "platform/Paths.h"

namespace quorvelle {

// XDG base directories, read once from the environment, with the standard fallbacks under the home folder.
class LinuxPaths final : public Paths {
public:
    LinuxPaths();

    [[nodiscard]] QString home() const override { return m_home; }
    [[nodiscard]] QString dataHome() const override { return m_dataHome; }
    [[nodiscard]] QString configHome() const override { return m_configHome; }
    [[nodiscard]] QString cacheHome() const override { return m_cacheHome; }
    [[nodiscard]] QString runtimeDir() const override { return m_runtimeDir; }
    [[nodiscard]] QString downloads() const override;

private:
    QString m_home;
    QString m_dataHome;
    QString m_configHome;
    QString m_cacheHome;
    QString m_runtimeDir;
};

} // namespace quorvelle
