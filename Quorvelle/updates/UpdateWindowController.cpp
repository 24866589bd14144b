/*
 * Turns the updater's presentRequested signal into a window on screen and its dismissed signal
 * into a close. WindowOnDemand holds the window and calls makeWindow() through the lambda given in
 * the constructor; the QML component behind it is loaded on the first such call and kept for later
 * ones. A window that cannot be built is logged and stays null, and present() then does nothing.
 */
#include "UpdateWindowController.h"

#include "dock/kit/ModuleView.h"

#include "Updater.h"
#include "UpdatesLog.h"
#include "dock/kit/WindowCloseKeys.h"
#include "dock/kit/WindowOnDemand.h"
#include "dock/kit/WindowToFront.h"

#include <QtCore/QDebug>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

UpdateWindowController::UpdateWindowController(QQmlEngine& engine, Updater& updater, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_updater(updater)
    , m_window(std::make_unique<WindowOnDemand>([this] { return makeWindow(); }))
{
    connect(&updater, &Updater::presentRequested, this, &UpdateWindowController::present);
    connect(&updater, &Updater::dismissed, m_window.get(), &WindowOnDemand::close);
}

UpdateWindowController::~UpdateWindowController()
{
    m_window.reset();
}

QQuickWindow* UpdateWindowController::window() const
{
    return m_window->window();
}

void UpdateWindowController::present()
{
    if (QQuickWindow* window = m_window->make())
        bringWindowToFront(*window);
}

QQuickWindow* UpdateWindowController::makeWindow()
{
    if (!m_component) {
        m_component = std::make_unique<QQmlComponent>(&m_engine);
        ModuleView { "Quorvelle.Updates", "SoftwareUpdateWindow" }.load(*m_component);
    }
    QObject* made =
        m_component->createWithInitialProperties({{QStringLiteral("updater"), QVariant::fromValue(&m_updater)}});
    // createWithInitialProperties() gives null on a QML error, and the root object may be
    // something other than a window; deleting null does nothing, so one branch serves both.
    auto* window = qobject_cast<QQuickWindow*>(made);
    if (!window) {
        qCWarning(lcUpdates).noquote() << "software update window:" << m_component->errorString();
        delete made;
        return nullptr;
    }
    WindowCloseKeys::install(*window);
    return window;
}

} // namespace quorvelle
