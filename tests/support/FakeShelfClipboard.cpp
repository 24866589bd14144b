/*
 * Makes clipboard data for testing the shelf's views: a QML object compiled from the source in the
 * header, and clips as the maps those views read.
 */
#include "FakeShelfClipboard.h"

#include <PellandrineCore/store/PathName.h>

#include <QtCore/QUrl>

namespace testing_support {

QObject* makeFakeShelfClipboard(QQmlEngine& engine, QObject* parent)
{
    QQmlComponent component(&engine);
    component.setData(kFakeShelfClipboardQml, QUrl(QStringLiteral("qrc:/test/FakeShelfClipboard.qml")));
    QObject* object = component.create();
    // Null when the QML does not compile or cannot be created, so callers should check the result.
    if (object) {
        object->setParent(parent);
        // Keeps the engine's garbage collector from deleting it; its lifetime follows the parent.
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    }
    return object;
}

QVariantMap fakeClip(const QString& id, const QString& kind, const QVariant& text, const QDateTime& createdAt)
{
    QVariantMap clip { { "id", id }, { "kind", kind }, { "text", text }, { "createdAt", createdAt },
        { "isPinned", false }, { "collectionIDs", QVariantList() } };
    // Empty lines are skipped: "/a\n/b\n" gives two paths.
    if (kind == QLatin1String("file")) {
        // As a file clip written before its paths were kept apart reads: one path a line.
        const QStringList paths = text.toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        clip.insert("filePaths", paths);
        clip.insert("fileNames", pellandrine::shownFileNames(paths));
    }
    return clip;
}

} // namespace testing_support
