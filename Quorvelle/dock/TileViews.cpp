#include "TileViews.h"

#include <PellandrineCore/dock/DockWidget.h>

#include <QtCore/QFile>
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

namespace quorvelle {

namespace {

struct TileEntry {
    QString view;
    QStringList models;
    QString settings;
    QStringList settingsModels;
};

// Filled before any view is made (the rooms declare at the application object's construction)
// and only read afterwards, all on the main thread.
QHash<QString, TileEntry>& declaredTiles()
{
    static QHash<QString, TileEntry> tiles;
    return tiles;
}

// Every declaration as made, a kind declared twice included, for faults().
QList<TileDeclaration>& everyDeclaration()
{
    static QList<TileDeclaration> declarations;
    return declarations;
}

QStringList namesIn(const char* models)
{
    return QString::fromLatin1(models).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The named models of `context`, or undefined when one that may not be missing is.
QVariant modelsIn(const QStringList& names, const QObject* context)
{
    if (!context)
        return {};
    QVariantMap models;
    for (QString name : names) {
        const bool mayBeMissing = name.endsWith(QLatin1Char('?'));
        if (mayBeMissing)
            name.chop(1);
        const QVariant model = context->property(name.toLatin1().constData());
        if (!mayBeMissing && !model.value<QObject*>())
            return {};
        models.insert(name, model);
    }
    return models;
}

} // namespace

void TileViews::declare(std::initializer_list<TileDeclaration> declarations)
{
    auto& tiles = declaredTiles();
    for (const TileDeclaration& declaration : declarations) {
        everyDeclaration().append(declaration);
        const QString kind = QString::fromLatin1(declaration.kind);
        if (!tiles.contains(kind))
            tiles.insert(kind, {QString::fromLatin1(declaration.view), namesIn(declaration.models),
                                QString::fromLatin1(declaration.settings), namesIn(declaration.settingsModels)});
    }
}

QStringList TileViews::faults(const QMetaObject& context)
{
    return faultsIn(everyDeclaration(), context) + undeclaredIn(everyDeclaration());
}

QStringList TileViews::undeclaredIn(const QList<TileDeclaration>& declarations)
{
    QSet<QString> declared;
    for (const TileDeclaration& declaration : declarations)
        declared.insert(QString::fromLatin1(declaration.kind));
    QStringList faults;
    for (const pellandrine::DockWidget widget : pellandrine::DockWidget::allCases()) {
        if (!declared.contains(widget.rawValue()))
            faults.append(
                QStringLiteral("%1: no room declares its tile; the bar draws nothing for it").arg(widget.rawValue()));
    }
    return faults;
}

QStringList TileViews::faultsIn(const QList<TileDeclaration>& declarations, const QMetaObject& context)
{
    QStringList faults;
    QSet<QString> kinds;
    for (const TileDeclaration& declaration : declarations) {
        const QString kind = QString::fromLatin1(declaration.kind);
        if (kinds.contains(kind))
            faults.append(QStringLiteral("%1: declared twice; the bar keeps whichever room declared it first").arg(kind));
        kinds.insert(kind);
        // The bar asks only for the catalogue's kinds, by their exact raw value.
        if (!pellandrine::DockWidget::fromRawValue(kind))
            faults.append(QStringLiteral("%1: no kind of the widget catalogue; the bar never asks for it").arg(kind));
        const auto checkFile = [&](const char* file, const char* what) {
            // Declared files are named from the application's folder, as the module holds them.
            const QString path = QString::fromLatin1(file);
            if (!QFile::exists(QStringLiteral(":/Quorvelle/") + path))
                faults.append(QStringLiteral("%1: its %2 %3 is no file of the module").arg(kind, QLatin1String(what), path));
        };
        checkFile(declaration.view, "view");
        if (*declaration.settings != '\0')
            checkFile(declaration.settings, "settings pane");
        else if (*declaration.settingsModels != '\0')
            faults.append(QStringLiteral("%1: names models for a settings pane it does not have").arg(kind));
        for (const char* models : {declaration.models, declaration.settingsModels}) {
            for (QString name : namesIn(models)) {
                if (name.endsWith(QLatin1Char('?')))
                    name.chop(1);
                if (context.indexOfProperty(name.toLatin1().constData()) < 0)
                    faults.append(QStringLiteral("%1: the widget context has no model named %2").arg(kind, name));
            }
        }
    }
    return faults;
}

QStringList TileViews::rootFaults(QQmlEngine& engine)
{
    return rootFaultsIn(everyDeclaration(), engine);
}

QStringList TileViews::rootFaultsIn(const QList<TileDeclaration>& declarations, QQmlEngine& engine)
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
    for (const TileDeclaration& declaration : declarations) {
        const QString view = QString::fromLatin1(declaration.view);
        if (!faultOfView.contains(view)) {
            QString fault;
            const QUrl url(QStringLiteral("qrc:/Quorvelle/") + view);
            QQmlComponent alone(&engine, url);
            if (!alone.isReady()) {
                fault = QStringLiteral("its view %1 does not compile: %2").arg(view, errorsOf(alone));
            } else {
                // Assigning the view to a property of type BarTile compiles only when its root is
                // one: the QML compiler judges the type, nothing is made.
                const int slash = view.lastIndexOf(QLatin1Char('/'));
                const QString folder = view.left(slash);
                const QString type = view.mid(slash + 1).chopped(4);
                QQmlComponent assigned(&engine);
                assigned.setData(QStringLiteral("import QtQml\nimport Quorvelle\nimport \"qrc:/Quorvelle/%1\" as View\n"
                                                "QtObject { property BarTile tile: View.%2 {} }\n")
                                     .arg(folder, type)
                                     .toUtf8(),
                    QUrl());
                if (!assigned.isReady())
                    fault = QStringLiteral("its view %1 is no BarTile: %2").arg(view, errorsOf(assigned));
            }
            faultOfView.insert(view, fault);
        }
        if (const QString fault = faultOfView.value(view); !fault.isEmpty())
            faults.append(QString::fromLatin1(declaration.kind) + QStringLiteral(": ") + fault);
    }
    return faults;
}

QString TileViews::viewOf(const QString& kind) const
{
    return declaredTiles().value(kind).view;
}

QVariant TileViews::modelsOf(const QString& kind, const QObject* context) const
{
    return modelsIn(declaredTiles().value(kind).models, context);
}

QString TileViews::settingsOf(const QString& kind) const
{
    return declaredTiles().value(kind).settings;
}

QVariant TileViews::settingsModelsOf(const QString& kind, const QObject* context) const
{
    return modelsIn(declaredTiles().value(kind).settingsModels, context);
}

} // namespace quorvelle
