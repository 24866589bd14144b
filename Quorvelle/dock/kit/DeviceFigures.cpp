/*
 * Turns loosely typed values from QML into the typed readings that DeviceTileTexts expects, and
 * its answers back into maps that QML can read. A reading passes through deviceFiguresAs or
 * deviceFiguresList, which yield no value when the variant does not fit, and the shared text code
 * decides what to show then. The object holds no state, so each call depends on its arguments, the
 * user's number format and, for display(), the current screens.
 */
#include "DeviceFigures.h"

#include "time/UserLocale.h"

#include <PellandrineCore/system/DeviceTileTexts.h>
#include <PellandrineCore/system/DisplayInfo.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cmath>

namespace quorvelle {

namespace {

template <typename T>
std::optional<T> deviceFiguresAs(const QVariant& value)
{
    // The type must match exactly. value<T>() on another type could return a default-made T, and
    // its blank fields would then pass for a real reading.
    if (!value.isValid() || value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value.value<T>();
}

// No list and an empty list stay apart: an undefined value gives nullopt, a list without entries
// gives an empty QList. Entries of another type are skipped, so three entries with one foreign
// give two.
template <typename T>
std::optional<QList<T>> deviceFiguresList(const QVariant& value)
{
    if (!value.isValid() || !value.canConvert<QVariantList>())
        return std::nullopt;
    QList<T> list;
    for (const QVariant& entry : value.toList()) {
        if (const auto item = deviceFiguresAs<T>(entry))
            list.append(*item);
    }
    return list;
}

// The keys are what the views look up by name, so renaming one here breaks its readers without a
// compile error.
QVariantMap deviceFiguresStat(const pellandrine::DeviceTileTexts::Stat& stat)
{
    return {{QStringLiteral("symbol"), stat.symbol}, {QStringLiteral("title"), stat.title},
            {QStringLiteral("tint"), stat.tint},     {QStringLiteral("value"), stat.value},
            {QStringLiteral("unit"), stat.unit},     {QStringLiteral("caption"), stat.caption},
            {QStringLiteral("help"), stat.help}};
}

} // namespace

QVariantMap DeviceFigures::batteryHealth(const QVariant& reading) const
{
    return deviceFiguresStat(
        pellandrine::DeviceTileTexts::batteryHealth(deviceFiguresAs<pellandrine::BatteryHealthReading>(reading),
                                                    UserLocale::numbers()));
}

QVariantMap DeviceFigures::power(const QVariant& reading) const
{
    return deviceFiguresStat(pellandrine::DeviceTileTexts::power(deviceFiguresAs<pellandrine::PowerReading>(reading), UserLocale::numbers()));
}

QVariantMap DeviceFigures::bluetooth(const QString& access, const QVariant& reading) const
{
    using Access = pellandrine::DeviceTileTexts::BluetoothAccess;
    // Any string other than the two named, a misspelt one included, counts as not asked.
    const Access kind = access == QStringLiteral("allowed") ? Access::allowed
                      : access == QStringLiteral("denied")  ? Access::denied
                                                            : Access::notAsked;
    return deviceFiguresStat(
        pellandrine::DeviceTileTexts::bluetooth(kind, deviceFiguresAs<pellandrine::BluetoothReading>(reading)));
}

QVariantMap DeviceFigures::wifi(const QVariant& reading, bool isUnavailable) const
{
    const auto texts = pellandrine::DeviceTileTexts::wifi(deviceFiguresAs<pellandrine::WiFiReading>(reading), isUnavailable);
    return {{QStringLiteral("symbol"), texts.symbol},     {QStringLiteral("title"), texts.title},
            {QStringLiteral("tint"), texts.tint},         {QStringLiteral("bars"), texts.bars},
            {QStringLiteral("headline"), texts.headline}, {QStringLiteral("caption"), texts.caption},
            {QStringLiteral("help"), texts.help}};
}

QVariantMap DeviceFigures::volumes(const QVariant& list) const
{
    const auto texts = pellandrine::DeviceTileTexts::volumes(deviceFiguresList<pellandrine::VolumeInfo>(list));
    return {{QStringLiteral("title"), texts.title},
            {QStringLiteral("headline"), texts.headline},
            {QStringLiteral("caption"), texts.caption},
            {QStringLiteral("help"), texts.help}};
}

QString DeviceFigures::coresPercent(double cores) const
{
    return pellandrine::DeviceTileTexts::coresPercent(cores, UserLocale::numbers());
}

QString DeviceFigures::volumeLevel(double fraction) const
{
    return pellandrine::DeviceTileTexts::volumeLevel(fraction, UserLocale::numbers());
}

QString DeviceFigures::topAppsHelp(const QVariant& list) const
{
    return pellandrine::DeviceTileTexts::topAppsHelp(deviceFiguresList<pellandrine::ProcessUsage>(list));
}

// A snapshot: no signal tells of a later screen change, so a view has to call again to see one.
QVariant DeviceFigures::display() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    pellandrine::DisplayInfo info;
    // A model that is empty or only spaces gives way to the screen's name.
    info.name = screen->model().trimmed().isEmpty() ? screen->name() : screen->model().trimmed();
    const QRect geometry = screen->geometry();
    const double ratio = screen->devicePixelRatio();
    info.pointWidth = geometry.width();
    info.pointHeight = geometry.height();
    // Geometry is in device-independent units, so the ratio turns it into pixels. Rounding is
    // needed for fractional ratios: 1463 points at 1.75 make 2560.25, stored as 2560.
    info.pixelWidth = int(std::lround(geometry.width() * ratio));
    info.pixelHeight = int(std::lround(geometry.height() * ratio));
    info.hertz = screen->refreshRate();
    info.scale = ratio;
    info.count = int(QGuiApplication::screens().size());
    return QVariant::fromValue(info);
}

} // namespace quorvelle
