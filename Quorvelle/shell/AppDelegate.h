#pragma once

#include "AppIcons.h"

#include <QtCore/QObject>

#include <memory>

namespace quorvelle {

class AppModel;
class AppSettings;
struct Platform;

// The composition root: makes every long-lived object once, in a fixed order, owns it for the
// life of the process and wires the features to each other. Nothing it makes is replaced or torn
// down before the process ends.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // Takes over the former version's data, then makes the settings and the application model.
    explicit AppDelegate(Platform& platform, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The start-up sequence, once the event loop runs; later calls do nothing.
    void applicationDidFinishLaunching();

    [[nodiscard]] AppSettings& settings() { return *m_settings; }
    [[nodiscard]] AppModel& model() { return *m_model; }
    [[nodiscard]] AppIcons& appIcons() { return m_appIcons; }

private:
    Platform& m_platform;
    AppIcons m_appIcons;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<AppModel> m_model;
    bool m_launched = false;
};

} // namespace quorvelle
