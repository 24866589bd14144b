#pragma once

#include <QtCore/QBasicTimer>
#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlIncubator>

#include <functional>

class QQmlComponent;
class QQmlContext;
class QQuickItem;

namespace quorvelle {

// Makes the item `component` describes, with `properties`, owned by C++ (the engine never collects
// a view its controller holds). Null, with the component's errors logged, when it cannot be made.
[[nodiscard]] QQuickItem* makeViewItem(
    QQmlComponent& component, const QVariantMap& properties, QQmlContext* context = nullptr);

// The engine's incubation controller: views made in the background (a ViewIncubator) are made a
// few milliseconds at a time whenever the event loop comes round, so what is on screen meanwhile
// (the bar sliding in) keeps its frames.
class SlicedIncubation final : public QObject, public QQmlIncubationController {
public:
    static constexpr int sliceMs = 4;

    using QObject::QObject;

protected:
    void incubatingObjectCountChanged(int count) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer m_timer;
};

// Makes one view item in the background, with the engine's incubation controller; `done` gets the
// item, owned by C++ as makeViewItem's, or null (the errors logged) when it could not be made.
// forceCompletion() makes the rest at once, for a view needed now.
class ViewIncubator final : public QQmlIncubator {
public:
    explicit ViewIncubator(std::function<void(QQuickItem*)> done);

protected:
    void statusChanged(Status status) override;

private:
    std::function<void(QQuickItem*)> m_done;
};

} // namespace quorvelle
