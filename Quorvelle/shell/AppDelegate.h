#pragma once

#include "AppIcons.h"

#include <QtCore/QObject>

#include <memory>

class QQmlEngine;

namespace quorvelle {

class AppModel;
class AppSettings;
class DockPanelController;
class ToastController;
class WidgetContext;
struct Platform;

// The composition root: makes every long-lived object once, in a fixed order, owns it for the
// life of the process and wires the features to each other. Nothing it makes is replaced or torn
// down before the process ends.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // Makes the toast, takes over the former version's data, then makes the settings and the
    // application model.
    explicit AppDelegate(Platform& platform, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The start-up sequence, once the event loop runs; later calls do nothing.
    void applicationDidFinishLaunching();

    // The engine every view of the application is made in.
    [[nodiscard]] QQmlEngine& engine() { return *m_engine; }
    [[nodiscard]] ToastController& toast() { return *m_toast; }
    [[nodiscard]] AppSettings& settings() { return *m_settings; }
    [[nodiscard]] AppModel& model() { return *m_model; }
    [[nodiscard]] AppIcons& appIcons() { return m_appIcons; }
    // Empty until the start-up has made them.
    [[nodiscard]] DockPanelController* dock() const { return m_dock.get(); }
    [[nodiscard]] WidgetContext* context() const { return m_context.get(); }

private:
    Platform& m_platform;
    AppIcons m_appIcons;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<ToastController> m_toast;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<AppModel> m_model;
    // Made by the start-up. The context goes last: everything else may hold on to it.
    std::unique_ptr<WidgetContext> m_context;
    std::unique_ptr<DockPanelController> m_dock;
    bool m_launched = false;
};

} // namespace quorvelle
