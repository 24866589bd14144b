#pragma once

#include <QtCore/QObject>

#include <functional>

class QKeyEvent;

namespace quorvelle {

// Ctrl+, opens the settings from every window of ours, as the status menu's "Settings…" shows:
// the shelf, the popovers, the settings, Disk Doctor and Screen Notes windows alike. No field
// gives the key a meaning of its own, so it is taken before the window's items see it.
class SettingsKey : public QObject {
    Q_OBJECT
public:
    // Listens to every window of the application for as long as it lives.
    explicit SettingsKey(std::function<void()> openSettings);
    ~SettingsKey() override;

    [[nodiscard]] static bool opensSettings(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_openSettings;
};

} // namespace quorvelle
