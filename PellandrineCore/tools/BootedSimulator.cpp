#include "BootedSimulator.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

#include <algorithm>

namespace pellandrine {

namespace {

// The last dot-separated piece of a runtime identifier ("com.apple.CoreSimulator.SimRuntime.iOS-17-2"
// gives "iOS-17-2", the whole identifier when it has no piece), its first dash-separated piece,
// a space, then the others joined with ".": "iOS 17.2".
QString bootedSimulatorShortRuntime(const QString& identifier)
{
    const QStringList dotted = identifier.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QString part = dotted.isEmpty() ? identifier : dotted.back();
    const QStringList pieces = part.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return part;
    if (pieces.size() == 1)
        return pieces.front();
    return pieces.front() + QLatin1Char(' ') + pieces.mid(1).join(QLatin1Char('.'));
}

} // namespace

QList<BootedSimulator> BootedSimulator::parse(const QByteArray& output)
{
    const QJsonDocument document = QJsonDocument::fromJson(output);
    if (!document.isObject())
        return {};
    const QJsonValue devicesValue = document.object().value(QStringLiteral("devices"));
    if (!devicesValue.isObject())
        return {};
    const QJsonObject devices = devicesValue.toObject();
    QStringList runtimes = devices.keys();
    std::sort(runtimes.begin(), runtimes.end());

    QList<BootedSimulator> booted;
    for (const QString& runtime : runtimes) {
        const QJsonValue list = devices.value(runtime);
        if (!list.isArray())
            return {};
        for (const QJsonValue device : list.toArray()) {
            const QJsonValue name = device.toObject().value(QStringLiteral("name"));
            const QJsonValue state = device.toObject().value(QStringLiteral("state"));
            // One malformed device makes the whole answer unreadable, as a strict decoder would.
            if (!device.isObject() || !name.isString() || !state.isString())
                return {};
            if (state.toString() == QLatin1String("Booted"))
                booted.append({name.toString(), bootedSimulatorShortRuntime(runtime)});
        }
    }
    return booted;
}

} // namespace pellandrine
