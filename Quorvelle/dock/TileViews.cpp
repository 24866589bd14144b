#include "TileViews.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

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
    return faultsIn(everyDeclaration(), context);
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
