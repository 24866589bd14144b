#pragma once

#include "platform/LoginItem.h"

namespace quorvelle {

// Launch at login through an XDG autostart entry: <config home>/autostart/<desktop id>.desktop.
class XdgAutostart final : public LoginItem {
public:
    XdgAutostart(const QString& configHome, const QString& desktopID, const QString& executable);

    [[nodiscard]] std::optional<QString> setEnabled(bool enabled) override;
    // On exactly when our entry exists and does not say Hidden=true (the user's way of switching
    // an autostart entry off without deleting it).
    [[nodiscard]] bool isEnabled() const override;

    [[nodiscard]] QString entryPath() const { return m_entryPath; }
    // The entry's text, or the reason the program path cannot be written into it.
    [[nodiscard]] static std::optional<QString> entryText(const QString& executable, const QString& desktopID,
                                                          QString* error);

private:
    QString m_entryPath;
    QString m_desktopID;
    QString m_executable;
};

} // namespace quorvelle
