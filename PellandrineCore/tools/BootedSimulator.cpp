#include "BootedSimulator.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace pellandrine {

namespace {

// adb ends its lines with "\r\n" in some versions and on the emulator's console.
QStringList bootedSimulatorLines(const QByteArray& output)
{
    QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

} // namespace

QStringList BootedSimulator::emulatorSerials(const QByteArray& output)
{
    // A serial, then the state, then (with -l) "key:value" details, separated by blanks.
    static const QRegularExpression entry(QStringLiteral("^(emulator-[0-9]{1,5})[ \\t]+([a-z]+)([ \\t].*)?$"));
    QStringList serials;
    for (const QString& line : bootedSimulatorLines(output)) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch() && match.captured(2) == QLatin1String("device") && !serials.contains(match.captured(1)))
            serials.append(match.captured(1));
    }
    return serials;
}

std::optional<QString> BootedSimulator::avdName(const QByteArray& output)
{
    QStringList lines = bootedSimulatorLines(output);
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    if (lines.size() < 2 || lines.back().trimmed() != QLatin1String("OK"))
        return std::nullopt;
    const QString name = lines.front().trimmed();
    // An AVD's name is a folder's name: letters, digits, "._-" as the SDK makes them, at most a
    // file name's length.
    const bool readable = std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    });
    if (name.isEmpty() || name.size() > 255 || !readable || name == QLatin1String("OK"))
        return std::nullopt;
    return name;
}

} // namespace pellandrine
