#pragma once

#include <QtCore/QObject>

#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

namespace quorvelle {

class Updater;
class WindowOnDemand;

// The "Software Update" window: made when the updater has something to say, and given back when
// it is closed or the updater's offer is dismissed.
class UpdateWindowController : public QObject {
    Q_OBJECT
public:
    UpdateWindowController(QQmlEngine& engine, Updater& updater, QObject* parent = nullptr);
    ~UpdateWindowController() override;

    // Shows the window and brings it to the front.
    void present();

    // Null while the window is not open, or when the view could not be made (logged as a QML
    // warning).
    [[nodiscard]] QQuickWindow* window() const;

private:
    [[nodiscard]] QQuickWindow* makeWindow();

    QQmlEngine& m_engine;
    Updater& m_updater;
    std::unique_ptr<QQmlComponent> m_component;
    std::unique_ptr<WindowOnDemand> m_window;
};

} // namespace quorvelle
