#include "TileViews.h"

#include <QtCore/QHash>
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
        const QString kind = QString::fromLatin1(declaration.kind);
        if (!tiles.contains(kind))
            tiles.insert(kind, {QString::fromLatin1(declaration.view), namesIn(declaration.models),
                                QString::fromLatin1(declaration.settings), namesIn(declaration.settingsModels)});
    }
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
