#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <initializer_list>

class QQmlEngine;

namespace quorvelle {

// One widget kind's views as its room declares them: the tile drawn on the bar and in the
// gallery, and the pane of its settings popover, each a QML type of the room's module
// ("TileWeather" of Quorvelle.Weather), each with the widget context's models it takes, named
// by the context's properties and separated by spaces ("extras weather? calendar?"). The bar sets
// each model on the view's property of the same name, so the view declares it with its type. A
// view is not made while a model it names is missing from the context (a test's context may leave
// one out), unless the name ends in "?": the view then gets null.
struct TileDeclaration {
    const char* kind;
    const char* view;
    const char* models = "";
    const char* settings = "";
    const char* settingsModels = "";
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

    // Adds a room's kinds, whose views are types of the room's QML `module` ("Quorvelle.Weather");
    // a kind declared again keeps its first declaration.
    static void declare(const char* module, std::initializer_list<TileDeclaration> declarations);
    // What is wrong with the declarations made, each naming its kind: a kind that is not in the
    // widget catalogue, a view or pane that is no type of its module, a model that is no property
    // of `context` (each a tile that would silently not be drawn), a kind declared twice, and a
    // catalogue kind no room declares. Empty when every declaration holds.
    [[nodiscard]] static QStringList faults(const QMetaObject& context);
    // The same for a given list of declarations of `module`, which need not declare every kind.
    [[nodiscard]] static QStringList faultsIn(const char* module, const QList<TileDeclaration>& declarations,
                                              const QMetaObject& context);
    // The catalogue's kinds that none of `declarations` declares, each as a fault naming it.
    [[nodiscard]] static QStringList undeclaredIn(const QList<TileDeclaration>& declarations);
    // The declared views whose root is no BarTile (which declares all the bar asks of a tile), and
    // those that do not compile, each naming its kind. Compiles each view in `engine` without
    // making it; too slow for the start-up, so the tests ask it.
    [[nodiscard]] static QStringList rootFaults(QQmlEngine& engine);
    // The same for a given list of declarations of `module`.
    [[nodiscard]] static QStringList rootFaultsIn(const char* module, const QList<TileDeclaration>& declarations,
                                                  QQmlEngine& engine);

    // The file of the kind's tile, as its module holds it; empty for a kind no room draws.
    Q_INVOKABLE QString viewOf(const QString& kind) const;
    // The models the kind's tile takes from `context`, by name, to be set on the tile as it is
    // made; undefined while one it needs is missing.
    Q_INVOKABLE QVariant modelsOf(const QString& kind, const QObject* context) const;
    // The file of the kind's settings pane, as its module holds it; empty for a kind without
    // settings.
    Q_INVOKABLE QString settingsOf(const QString& kind) const;
    // As modelsOf, for the kind's settings pane.
    Q_INVOKABLE QVariant settingsModelsOf(const QString& kind, const QObject* context) const;
};

} // namespace quorvelle
