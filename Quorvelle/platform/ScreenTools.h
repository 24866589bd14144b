#pragma once

#include <QtCore/QObject>
#include <QtGui/QColor>

#include <functional>
#include <optional>

namespace quorvelle {

// The desktop's screen tools the clipboard shelf offers: a colour picker that samples any pixel of
// any screen, and the screenshot tool, whose pictures land on the clipboard.
class ScreenTools : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Known once the desktop has answered; false until then and where it has no colour picker.
    [[nodiscard]] virtual bool canPickColor() const = 0;
    // Lets the user pick a colour on the screen; `done` gets it, or nothing when the user cancelled
    // or the desktop failed. Called on the main thread, once.
    virtual void pickColor(std::function<void(std::optional<QColor>)> done) = 0;
    // Starts the desktop's screenshot tool; the picture taken goes to the clipboard. Where the
    // desktop has none, or it refused, screenshotUnavailable tells why.
    virtual void takeScreenshot() = 0;

signals:
    void canPickColorChanged();
    void screenshotUnavailable(const QString& why);
};

} // namespace quorvelle
