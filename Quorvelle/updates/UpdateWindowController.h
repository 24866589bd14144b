#pragma once

#include <QtCore/QObject>

#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

namespace quorvelle {

class Updater;

// The "Software Update" window: made the first time the updater has something to say, then shown
// and hidden with the updater's offers and their dismissal.
class UpdateWindowController : public QObject {
    Q_OBJECT
public:
    UpdateWindowController(QQmlEngine& engine, Updater& updater, QObject* parent = nullptr);
    ~UpdateWindowController() override;

    // Shows the window and brings it to the front.
    void present();

    // Null until the first present, or when the view could not be made (logged as a QML warning).
    [[nodiscard]] QQuickWindow* window() const { return m_window.get(); }

private:
    QQmlEngine& m_engine;
    Updater& m_updater;
    std::unique_ptr<QQmlComponent> m_component;
    std::unique_ptr<QQuickWindow> m_window;
};

} // namespace quorvelle
