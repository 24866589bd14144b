#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <initializer_list>

namespace quorvelle {

// One widget kind's views as its room declares them: the tile drawn on the bar and in the
// gallery, and the pane of its settings popover, each a QML file named from the application's
// folder ("weather/qml/TileWeather.qml"), each with the widget context's model it draws from
// ("weather"), without which it is not made (a test's context may leave a model out).
struct TileDeclaration {
    const char* kind;
    const char* view;
    const char* model = "";
    const char* settings = "";
    const char* settingsModel = "";
};

// Where the bar finds each kind's views. Every feature room declares its own kinds when the
// application object is made (Q_COREAPP_STARTUP_FUNCTION in the room's *Tiles.cpp), so the bar's
// framework names no feature and a room's tiles live beside its widgets.
class TileViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Adds a room's kinds; a kind declared again keeps its first declaration.
    static void declare(std::initializer_list<TileDeclaration> declarations);

    // The file of the kind's tile; empty for a kind no room draws.
    Q_INVOKABLE QString viewOf(const QString& kind) const;
    // The widget context's property the kind's tile needs; empty when it needs none.
    Q_INVOKABLE QString modelOf(const QString& kind) const;
    // The file of the kind's settings pane; empty for a kind without settings.
    Q_INVOKABLE QString settingsOf(const QString& kind) const;
    // The widget context's property the kind's settings pane needs; empty when it needs none.
    Q_INVOKABLE QString settingsModelOf(const QString& kind) const;
};

} // namespace quorvelle
