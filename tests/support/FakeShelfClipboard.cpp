#include "FakeShelfClipboard.h"

#include <QtCore/QUrl>

namespace testing_support {

QObject* makeFakeShelfClipboard(QQmlEngine& engine, QObject* parent)
{
    QQmlComponent component(&engine);
    component.setData(kFakeShelfClipboardQml, QUrl(QStringLiteral("qrc:/test/FakeShelfClipboard.qml")));
    QObject* object = component.create();
    if (object) {
        object->setParent(parent);
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    }
    return object;
}

QVariantMap fakeClip(const QString& id, const QString& kind, const QVariant& text, const QDateTime& createdAt)
{
    return { { "id", id }, { "kind", kind }, { "text", text }, { "createdAt", createdAt }, { "isPinned", false },
        { "collectionIDs", QVariantList() } };
}

} // namespace testing_support
