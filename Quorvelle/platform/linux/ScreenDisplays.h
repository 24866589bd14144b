#pragma once

#include "platform/Displays.h"

#include <QtCore/QTimer>

class QScreen;

namespace quorvelle {

// The screens Qt knows. A burst of screen changes (a dock being plugged in brings several) is
// reported once, after Qt's own screen list has settled.
class ScreenDisplays final : public Displays {
    Q_OBJECT
public:
    explicit ScreenDisplays(QObject* parent = nullptr);

    [[nodiscard]] QList<pellandrine::DisplaySnapshot> snapshots() const override;

    // Laptop panels are connected through embedded DisplayPort, LVDS or DSI outputs.
    [[nodiscard]] static bool isBuiltinOutput(const QString& outputName);
    [[nodiscard]] static pellandrine::DisplaySnapshot snapshot(const QScreen& screen);

private:
    void watch(QScreen* screen);

    QTimer m_settle;
};

} // namespace quorvelle
