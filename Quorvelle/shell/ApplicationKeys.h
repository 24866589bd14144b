#pragma once

#include <QtCore/QObject>

#include <functional>

class QKeyEvent;

namespace quorvelle {

// The application's own keys, as the status menu shows them beside its commands: Ctrl+, opens the
// settings and Ctrl+Q quits, from every window of ours: the bar, the shelf, the popovers, the
// settings, Disk Doctor and Screen Notes windows alike. No field gives either key a meaning of its
// own, so they are taken before the window's items see them.
class ApplicationKeys : public QObject {
    Q_OBJECT
public:
    // Listens to every window of the application for as long as it lives.
    ApplicationKeys(std::function<void()> openSettings, std::function<void()> quit);
    ~ApplicationKeys() override;

    [[nodiscard]] static bool opensSettings(const QKeyEvent& event);
    [[nodiscard]] static bool quits(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_openSettings;
    std::function<void()> m_quit;
};

} // namespace quorvelle
