/*
 * Turns Qt's screen signals into one changed() per burst and lists the screens on request. Each
 * signal starts the same timer, whose timeout emits changed() later from the event loop. Nothing
 * is cached, so snapshots() reads Qt's list as it stands at the call.
 */
#include "ScreenDisplays.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

namespace quorvelle {

ScreenDisplays::ScreenDisplays(QObject* parent)
    : Displays(parent)
{
    m_settle.setSingleShot(true);
    // Zero still waits for the event loop, and starting a running timer restarts it, so signals
    // emitted in one go end in one timeout.
    m_settle.setInterval(0);
    connect(&m_settle, &QTimer::timeout, this, &Displays::changed);
    const auto screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        watch(screen);
    // A screen plugged in later needs its own watch, or its geometry changes would go unreported.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        m_settle.start();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { m_settle.start(); });
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { m_settle.start(); });
}

void ScreenDisplays::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] { m_settle.start(); });
    // A panel that reserves space came, went or changed size.
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { m_settle.start(); });
}

QList<pellandrine::DisplaySnapshot> ScreenDisplays::snapshots() const
{
    QList<pellandrine::DisplaySnapshot> list;
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        list.append(snapshot(*screen));
    return list;
}

bool ScreenDisplays::isBuiltinOutput(const QString& outputName)
{
    for (const char* prefix : {"eDP", "LVDS", "DSI"})
        if (outputName.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

pellandrine::DisplaySnapshot ScreenDisplays::snapshot(const QScreen& screen)
{
    // The monitor's own model name reads better than the output's; not every driver gives one.
    const QString model = screen.model().trimmed();
    // A blank model on output "eDP-1" gives the name "eDP-1"; the built-in test takes the output's
    // name even when a model is shown.
    return {model.isEmpty() ? screen.name() : model, isBuiltinOutput(screen.name())};
}

} // namespace quorvelle
