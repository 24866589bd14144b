#pragma once

#include "FloatingPanel.h"
#include "Presentation.h"
#include "ToastState.h"

#include <QtCore/QObject>
#include <QtCore/QPointF>

#include <chrono>
#include <optional>

class QQmlEngine;

namespace quorvelle {

class Scheduler;
class ScreenLayout;

// The one transient message window of the application: 420 by 90 points at the top centre of the
// pointer's screen (or with its top edge centred on a given point), never focused, clicks passing
// through it, gone 1.4 s after the last toast.
class ToastController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds visibleFor { 1400 };

    ToastController(QQmlEngine& engine, FloatingWindows& platform, Scheduler& scheduler, const ScreenLayout& screens,
        QObject* parent = nullptr);

    [[nodiscard]] ToastState& state() { return m_state; }
    [[nodiscard]] Presentation& presentation() { return m_presentation; }
    [[nodiscard]] FloatingPanel& panel() { return m_panel; }
    // How many toasts have been shown.
    [[nodiscard]] int generation() const { return m_generation; }

    // Shows a toast, replacing one on screen and restarting its 1.4 s. `at`, in desktop coordinates,
    // is where the toast's top edge is centred; without it the toast goes to the pointer's screen.
    void show(const QString& title, const std::optional<QString>& detail, const QString& systemImage,
        std::optional<QPointF> at = std::nullopt);

private:
    void makeView();

    ToastState m_state;
    Presentation m_presentation;
    FloatingPanel m_panel;
    QQmlEngine& m_engine;
    Scheduler& m_scheduler;
    const ScreenLayout& m_screens;
    int m_generation = 0;
    bool m_viewMade = false;
};

} // namespace quorvelle
