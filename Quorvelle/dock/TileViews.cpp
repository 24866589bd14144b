#include "TileViews.h"

#include <QtCore/QHash>

namespace quorvelle {

namespace {

struct TileEntry {
    QString view;
    QString model;
    QString settings;
    QString settingsModel;
};

// Filled before any view is made (the rooms declare at the application object's construction)
// and only read afterwards, all on the main thread.
QHash<QString, TileEntry>& declaredTiles()
{
    static QHash<QString, TileEntry> tiles;
    return tiles;
}

} // namespace

void TileViews::declare(std::initializer_list<TileDeclaration> declarations)
{
    auto& tiles = declaredTiles();
    for (const TileDeclaration& declaration : declarations) {
        const QString kind = QString::fromLatin1(declaration.kind);
        if (!tiles.contains(kind))
            tiles.insert(kind, {QString::fromLatin1(declaration.view), QString::fromLatin1(declaration.model),
                                QString::fromLatin1(declaration.settings),
                                QString::fromLatin1(declaration.settingsModel)});
    }
}

QString TileViews::viewOf(const QString& kind) const
{
    return declaredTiles().value(kind).view;
}

QString TileViews::modelOf(const QString& kind) const
{
    return declaredTiles().value(kind).model;
}

QString TileViews::settingsOf(const QString& kind) const
{
    return declaredTiles().value(kind).settings;
}

QString TileViews::settingsModelOf(const QString& kind) const
{
    return declaredTiles().value(kind).settingsModel;
}

} // namespace quorvelle
