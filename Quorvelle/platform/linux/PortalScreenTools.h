#pragma once

#include "platform/ScreenTools.h"

#include <QtDBus/QDBusConnection>

namespace quorvelle {

class SystemLog;

// The colour picker and screenshot of the desktop portal (org.freedesktop.portal.Screenshot). The
// colour picker is offered when the portal's interface answers with version 2 or later.
class PortalScreenTools final : public ScreenTools {
    Q_OBJECT
public:
    // On the session bus unless another bus is given.
    explicit PortalScreenTools(
        SystemLog& log, const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    [[nodiscard]] bool canPickColor() const override { return m_canPickColor; }
    void pickColor(std::function<void(std::optional<QColor>)> done) override;
    void takeScreenshot() override;

    // The colour of a PickColor answer: three doubles from 0 to 1; nothing for anything else.
    [[nodiscard]] static std::optional<QColor> colorFromResults(const QVariantMap& results);

private:
    // Calls `method` with a fresh request token and hands the request's results (nothing when the
    // user cancelled or the call failed) to `done`.
    void request(const QString& method, QVariantMap options, std::function<void(std::optional<QVariantMap>)> done);

    SystemLog& m_log;
    QDBusConnection m_bus;
    bool m_canPickColor = false;
    quint32 m_nextToken = 0;
};

} // namespace quorvelle
