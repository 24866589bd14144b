#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// Whether a compositing manager blends our windows with what lies below them. Where none runs, a
// view fading in or out would be drawn against nothing, which the display shows as black: the
// views' entrances and exits then take effect at once (a Behavior `enabled: Compositing.active`).
// One value for the application, set by the composition root from the platform; true until then,
// as on a display that composites by itself. Each QML engine has its own singleton reading it.
class Compositing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
public:
    explicit Compositing(QObject* parent = nullptr);
    ~Compositing() override;

    [[nodiscard]] static bool isActive();
    // Every engine's singleton tells of a different value.
    static void setActive(bool active);

signals:
    void activeChanged();
};

} // namespace quorvelle
