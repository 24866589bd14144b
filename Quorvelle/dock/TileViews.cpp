/*
 * Keeps a process-wide record of which QML views and models belong to each widget kind, and
 * answers the bar's questions from it. Declaring feeds two stores: a table with the first
 * declaration of each kind, which the lookups read, and a list of every declaration, which the
 * checks read. Files and models are resolved at each lookup, not when declared. The checks gather
 * their findings as text and change neither store.
 */
#include "TileViews.h"

#include "dock/kit/ModuleView.h"

#include <PellandrineCore/dock/DockWidget.h>

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlError>

#include <optional>

namespace quorvelle {

namespace {

// The module doubles as the mark of a real entry: looking up an unknown kind gives a default
// entry, whose module is null. The character pointers are kept as they are, so the declared
// strings must live as long as the table, as literals do.
struct TileEntry {
    const char* module = nullptr;
    const char* view = "";
    QStringList models;
    const char* settings = "";
    QStringList settingsModels;
};

// Filled before any view is made (the rooms declare at the application object's construction)
// and only read afterwards, all on the main thread.
QHash<QString, TileEntry>& declaredTiles()
{
    // Made at the first call, so a room can declare during start-up whatever order the libraries
    // are initialised in.
    static QHash<QString, TileEntry> tiles;
    return tiles;
}

struct ModuleDeclaration {
    const char* module;
    TileDeclaration declaration;
};

// Every declaration as made, a kind declared twice included, for faults().
QList<ModuleDeclaration>& everyDeclaration()
{
    static QList<ModuleDeclaration> declarations;
    return declarations;
}

// A declared view's file; empty for none.
QString fileOf(const char* module, const char* type)
{
    if (*type == '\0')
        return {};
    return ModuleView { module, type }.url().toString();
}

QStringList namesIn(const char* models)
{
    // Skipping empty parts makes an empty string give no names, rather than one empty name that no
    // context could satisfy.
    return QString::fromLatin1(models).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The named models of `context`, or undefined when one that may not be missing is.
QVariant modelsIn(const QStringList& names, const QObject* context)
{
    // An invalid variant is what QML sees as undefined. A view that names no models gets an empty
    // map instead, so the two cases stay apart.
    if (!context)
        return {};
    QVariantMap models;
    for (QString name : names) {
        const bool mayBeMissing = name.endsWith(QLatin1Char('?'));
        if (mayBeMissing)
            name.chop(1);
        const QVariant model = context->property(name.toLatin1().constData());
        // A property that exists but holds a null pointer counts as missing too. For "extras
        // weather?" a null extras gives undefined for the whole view, while a null weather is put
        // in the map as it is.
        if (!mayBeMissing && !model.value<QObject*>())
            return {};
        models.insert(name, model);
    }
    return models;
}

} // namespace

void TileViews::declare(const char* module, std::initializer_list<TileDeclaration> declarations)
{
    auto& tiles = declaredTiles();
    for (const TileDeclaration& declaration : declarations) {
        everyDeclaration().append({module, declaration});
        const QString kind = QString::fromLatin1(declaration.kind);
        // The files are looked up when a view is first made: the rooms declare before the
        // resources of every library are sure to be there.
        if (!tiles.contains(kind))
            tiles.insert(kind, {module, declaration.view, namesIn(declaration.models), declaration.settings,
                                namesIn(declaration.settingsModels)});
    }
}

namespace {

// Goes on after a fault, so one kind can add several lines and one run shows them all.
QStringList faultsOf(const QList<ModuleDeclaration>& declarations, const QMetaObject& context)
{
    QStringList faults;
    QSet<QString> kinds;
    for (const auto& [module, declaration] : declarations) {
        const QString kind = QString::fromLatin1(declaration.kind);
        if (kinds.contains(kind))
            faults.append(QStringLiteral("%1: declared twice; the bar keeps whichever room declared it first").arg(kind));
        kinds.insert(kind);
        // The bar asks only for the catalogue's kinds, by their exact raw value.
        if (!pellandrine::DockWidget::fromRawValue(kind))
            faults.append(QStringLiteral("%1: no kind of the widget catalogue; the bar never asks for it").arg(kind));
        // The module is captured under a new variable because a structured binding cannot be
        // captured directly in C++17.
        const auto checkFile = [&, module = module](const char* type, const char* what) {
            if (fileOf(module, type).isEmpty())
                faults.append(QStringLiteral("%1: its %2 %3 is no view of %4")
                                  .arg(kind, QLatin1String(what), QLatin1String(type), QLatin1String(module)));
        };
        // The tile's view is required, so an empty name is a fault here, while an empty settings
        // name only means there is no pane.
        checkFile(declaration.view, "view");
        if (*declaration.settings != '\0')
            checkFile(declaration.settings, "settings pane");
        else if (*declaration.settingsModels != '\0')
            faults.append(QStringLiteral("%1: names models for a settings pane it does not have").arg(kind));
        for (const char* models : {declaration.models, declaration.settingsModels}) {
            for (QString name : namesIn(models)) {
                // The mark excuses a model that is null at run time, not a misspelt name: the
                // property must exist either way.
                if (name.endsWith(QLatin1Char('?')))
                    name.chop(1);
                if (context.indexOfProperty(name.toLatin1().constData()) < 0)
                    faults.append(QStringLiteral("%1: the widget context has no model named %2").arg(kind, name));
            }
        }
    }
    return faults;
}

QStringList undeclaredOf(const QList<ModuleDeclaration>& declarations)
{
    // Collected first, so that the walk below follows the catalogue's order and reports each kind
    // no declaration covers.
    QSet<QString> declared;
    for (const auto& [module, declaration] : declarations)
        declared.insert(QString::fromLatin1(declaration.kind));
    QStringList faults;
    for (const pellandrine::DockWidget widget : pellandrine::DockWidget::allCases()) {
        if (!declared.contains(widget.rawValue()))
            faults.append(
                QStringLiteral("%1: no room declares its tile; the bar draws nothing for it").arg(widget.rawValue()));
    }
    return faults;
}

QStringList rootFaultsOf(const QList<ModuleDeclaration>& declarations, QQmlEngine& engine)
{
    const auto errorsOf = [](const QQmlComponent& component) {
        QStringList errors;
        for (const QQmlError& error : component.errors())
            errors.append(error.toString());
        return errors.join(QLatin1String("; "));
    };
    // Kinds of one family share a view: each view is compiled once.
    QHash<QString, QString> faultOfView;
    QStringList faults;
    for (const auto& [module, declaration] : declarations) {
        const QString view = QLatin1String(declaration.view) + QStringLiteral(" of ") + QLatin1String(module);
        // The key joins view and module, as two modules may use the same type name. A view without
        // fault is stored with empty text, so it is not compiled again either.
        if (!faultOfView.contains(view)) {
            QString fault;
            const QString file = fileOf(module, declaration.view);
            // Made only when there is a file to load; a component can be neither copied nor moved,
            // so it is built in place.
            std::optional<QQmlComponent> alone;
            if (!file.isEmpty())
                alone.emplace(&engine, QUrl(file));
            // The order matters: a missing or broken view would also fail the assignment below,
            // and would then be reported wrongly as no BarTile.
            if (!alone) {
                fault = QStringLiteral("its view %1 is not there").arg(view);
            } else if (!alone->isReady()) {
                fault = QStringLiteral("its view %1 does not compile: %2").arg(view, errorsOf(*alone));
            } else {
                // Assigning the view to a property of type BarTile compiles only when its root is
                // one: the QML compiler judges the type, nothing is made.
                QQmlComponent assigned(&engine);
                // For TileWeather of Quorvelle.Weather the last line reads "QtObject { property
                // BarTile tile: View.TileWeather {} }". The alias keeps the module's type names
                // apart from those of Quorvelle.Dock.
                assigned.setData(QStringLiteral("import QtQml\nimport Quorvelle.Dock\nimport %1 as View\n"
                                                "QtObject { property BarTile tile: View.%2 {} }\n")
                                     .arg(QLatin1String(module), QLatin1String(declaration.view))
                                     .toUtf8(),
                    QUrl());
                if (!assigned.isReady())
                    fault = QStringLiteral("its view %1 is no BarTile: %2").arg(view, errorsOf(assigned));
            }
            faultOfView.insert(view, fault);
        }
        // Outside the cache test, so each kind that shares a faulty view gets its own line.
        if (const QString fault = faultOfView.value(view); !fault.isEmpty())
            faults.append(QString::fromLatin1(declaration.kind) + QStringLiteral(": ") + fault);
    }
    return faults;
}

// Gives a plain list the form of the recorded one, so the same checks serve both without touching
// the record.
QList<ModuleDeclaration> ofModule(const char* module, const QList<TileDeclaration>& declarations)
{
    QList<ModuleDeclaration> made;
    for (const TileDeclaration& declaration : declarations)
        made.append({module, declaration});
    return made;
}

} // namespace

QStringList TileViews::faults(const QMetaObject& context)
{
    return faultsOf(everyDeclaration(), context) + undeclaredOf(everyDeclaration());
}

QStringList TileViews::faultsIn(const char* module, const QList<TileDeclaration>& declarations,
                                const QMetaObject& context)
{
    return faultsOf(ofModule(module, declarations), context);
}

QStringList TileViews::undeclaredIn(const QList<TileDeclaration>& declarations)
{
    // The module may be empty here, since only the kinds are compared.
    return undeclaredOf(ofModule("", declarations));
}

QStringList TileViews::rootFaults(QQmlEngine& engine)
{
    return rootFaultsOf(everyDeclaration(), engine);
}

QStringList TileViews::rootFaultsIn(const char* module, const QList<TileDeclaration>& declarations,
                                    QQmlEngine& engine)
{
    return rootFaultsOf(ofModule(module, declarations), engine);
}

QString TileViews::viewOf(const QString& kind) const
{
    // Copied out of the table; value() never adds an entry, so asking for an unknown kind leaves
    // no trace.
    const TileEntry entry = declaredTiles().value(kind);
    return entry.module ? fileOf(entry.module, entry.view) : QString();
}

QVariant TileViews::modelsOf(const QString& kind, const QObject* context) const
{
    // An unknown kind names no models and so gets an empty map, not undefined, when there is a
    // context; it is the empty text from viewOf that tells it apart.
    return modelsIn(declaredTiles().value(kind).models, context);
}

QString TileViews::settingsOf(const QString& kind) const
{
    const TileEntry entry = declaredTiles().value(kind);
    // A declared kind without a pane has an empty type name, which fileOf turns into empty text.
    return entry.module ? fileOf(entry.module, entry.settings) : QString();
}

QVariant TileViews::settingsModelsOf(const QString& kind, const QObject* context) const
{
    return modelsIn(declaredTiles().value(kind).settingsModels, context);
}

} // namespace quorvelle
