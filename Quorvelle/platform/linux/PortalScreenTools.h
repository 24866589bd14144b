#pragma once

#include "platform/ScreenTools.h"

#include <QtDBus/QDBusConnection>
#include <QtGui/QImage>

#include <utility>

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
    // A screenshot of the whole desktop taken without asking the user to frame it. `done` gets the
    // picture; a null one with an error text when the portal failed; a null one without an error
    // when the user declined or cancelled.
    void captureDesktop(std::function<void(QImage, QString)> done);

    // The colour of a PickColor answer: three doubles from 0 to 1; nothing for anything else.
    [[nodiscard]] static std::optional<QColor> colorFromResults(const QVariantMap& results);

private:
    // Calls `method` with a fresh request token and hands the request's results (nothing when the
    // user cancelled or the call failed) to `done`; a call the portal refused also reaches `failed`
    // with its error, before `done`.
    void request(const QString& method, QVariantMap options, std::function<void(std::optional<QVariantMap>)> done,
        std::function<void(QString)> failed = {});
    // The picture in the file a Screenshot answer names; a null picture and the reason otherwise.
    [[nodiscard]] static std::pair<QImage, QString> readScreenshot(const QVariantMap& results);

    SystemLog& m_log;
    QDBusConnection m_bus;
    bool m_canPickColor = false;
    quint32 m_nextToken = 0;
};

} // namespace quorvelle
