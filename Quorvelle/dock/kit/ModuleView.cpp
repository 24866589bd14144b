#include "ModuleView.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtQml/QQmlComponent>

namespace quorvelle {

namespace {

// Where a module lies among the resources: its URI as a path, as the modules are built.
QString modulePath(const QString& module)
{
    return QStringLiteral("/") + QString(module).replace(QLatin1Char('.'), QLatin1Char('/'));
}

// The files of a module's QML types by their names, read from its qmldir once; a module not among
// the resources has none. Read on the main thread only, where every view is made.
const QHash<QString, QString>& moduleFiles(const QString& module)
{
    static QHash<QString, QHash<QString, QString>> read;
    const auto found = read.constFind(module);
    if (found != read.constEnd())
        return *found;
    QHash<QString, QString> files;
    QFile qmldir(QLatin1Char(':') + modulePath(module) + QStringLiteral("/qmldir"));
    if (qmldir.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(qmldir.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            // "<Type> <version> <file>", possibly after "singleton" or "internal".
            QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (!words.isEmpty() && (words.first() == u"singleton" || words.first() == u"internal"))
                words.removeFirst();
            if (words.size() == 3 && words.at(2).endsWith(QStringLiteral(".qml")))
                files.insert(words.at(0), words.at(2));
        }
    }
    return *read.insert(module, files);
}

} // namespace

QUrl ModuleView::url() const
{
    const QString moduleName = QString::fromLatin1(module);
    const QString file = moduleFiles(moduleName).value(QString::fromLatin1(type));
    if (file.isEmpty())
        return {};
    return QUrl(QStringLiteral("qrc:") + modulePath(moduleName) + QLatin1Char('/') + file);
}

void ModuleView::load(QQmlComponent& component) const
{
    const QUrl file = url();
    if (!file.isEmpty()) {
        component.loadUrl(file);
        return;
    }
    // Made from an import of the module, so the type loader's own error names what is missing.
    component.setData(QStringLiteral("import %1\n%2 {}\n").arg(QLatin1String(module), QLatin1String(type)).toUtf8(),
                      QUrl(QStringLiteral("qrc:") + modulePath(QString::fromLatin1(module)) + QLatin1Char('/')
                           + QLatin1String(type)));
}

} // namespace quorvelle
