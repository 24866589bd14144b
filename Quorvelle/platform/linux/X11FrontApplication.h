#pragma once

#include "DesktopApplicationIDs.h"
#include "platform/FrontApplication.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QStringList>

#include <cstdint>

namespace quorvelle {

// The application in front on X11: the window manager's _NET_ACTIVE_WINDOW, watched through the
// root window's property changes and mapped to a desktop-file id as the clipboard does. Without an
// X connection (offscreen, Wayland) nothing is in front and no change comes.
class X11FrontApplication final : public FrontApplication, private QAbstractNativeEventFilter {
public:
    // `dataDirs`: where desktop entries are looked for (DesktopEntryIcons::dataDirs).
    explicit X11FrontApplication(QStringList dataDirs);
    ~X11FrontApplication() override;

    [[nodiscard]] std::optional<QString> current() const override { return m_current; }
    void setOnChange(OnChange onChange) override { m_onChange = std::move(onChange); }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    DesktopApplicationIDs m_applications;
    std::uint32_t m_activeWindowAtom = 0;
    bool m_watching = false;
    std::optional<QString> m_current;
    OnChange m_onChange = [](const std::optional<QString>&) {};
};

} // namespace quorvelle
