/*
 * Computes the moments of new and full moons and places other moments between them. Everything
 * about time rests on phaseMoment: lunation uses it to find the current cycle, at interpolates
 * between that cycle's events, and the two "next" functions step on from it. The name, the
 * illumination and the outline need only a fraction. Nothing is cached, so each call evaluates the
 * series again.
 */
#include "MoonPhase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace pellandrine {

namespace {

constexpr double kMoonPhaseSynodicMonth = 29.530588861;
constexpr double kMoonPhaseEpochJDE = 2451550.09766;
constexpr double kMoonPhaseUnixEpochJD = 2440587.5;

// Reducing the angle first keeps its size small: 300 lunations already bring the moon's term above
// 115,000 degrees. A negative remainder does no harm to a sine.
double moonPhaseRadians(double degrees)
{
    return std::fmod(degrees, 360.0) * std::numbers::pi / 180.0;
}

} // namespace

double MoonPhase::phaseMoment(bool full, double k)
{
    // Centuries from the epoch at k = 0, at 1236.85 lunations each.
    const double t = k / 1236.85;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    const double jde = kMoonPhaseEpochJDE + kMoonPhaseSynodicMonth * k + 0.00015437 * t2 - 0.00000015 * t3
        + 0.00000000073 * t4;
    // Exactly 1 at k = 0; it weights the larger terms that contain m, and is squared for sin(2 *
    // m).
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = moonPhaseRadians(2.5534 + 29.1053567 * k - 0.0000014 * t2 - 0.00000011 * t3);
    const double mp = moonPhaseRadians(201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3
                                       - 0.000000058 * t4);
    const double f = moonPhaseRadians(160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3
                                      + 0.000000011 * t4);
    const double omega = moonPhaseRadians(124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3);

    static constexpr std::array<double, 6> newMoon{-0.40720, 0.17241, 0.01608, 0.01039, 0.00739, -0.00514};
    static constexpr std::array<double, 6> fullMoon{-0.40614, 0.17302, 0.01614, 0.01043, 0.00734, -0.00515};
    // New and full moon differ only in these six leading coefficients; the smaller terms below are
    // shared.
    const std::array<double, 6>& c = full ? fullMoon : newMoon;
    using std::sin;
    double correction = c[0] * sin(mp) + c[1] * e * sin(m) + c[2] * sin(2 * mp) + c[3] * sin(2 * f)
        + c[4] * e * sin(mp - m) + c[5] * e * sin(mp + m);
    correction += 0.00208 * e * e * sin(2 * m) - 0.00111 * sin(mp - 2 * f) - 0.00057 * sin(mp + 2 * f)
        + 0.00056 * e * sin(2 * mp + m) - 0.00042 * sin(3 * mp) + 0.00042 * e * sin(m + 2 * f)
        + 0.00038 * e * sin(m - 2 * f) - 0.00024 * e * sin(2 * mp - m) - 0.00017 * sin(omega)
        - 0.00007 * sin(mp + 2 * m) + 0.00004 * sin(2 * mp - 2 * f) + 0.00004 * sin(3 * m)
        + 0.00003 * sin(mp + m - 2 * f) + 0.00003 * sin(2 * mp + 2 * f) - 0.00003 * sin(mp + m + 2 * f)
        + 0.00003 * sin(mp - m + 2 * f) - 0.00002 * sin(mp - m - 2 * f) - 0.00002 * sin(3 * mp + m)
        + 0.00002 * sin(4 * mp);
    return (jde + correction - kMoonPhaseUnixEpochJD) * 86400 - 69;
}

qint64 MoonPhase::lunation(double seconds)
{
    // The mean month gives only an estimate. The periodic terms shift a true new moon by less than
    // a day, so the two checks against phaseMoment need to move k by one at most.
    auto k = qint64(std::floor((seconds / 86400 + kMoonPhaseUnixEpochJD - kMoonPhaseEpochJDE) / kMoonPhaseSynodicMonth));
    if (phaseMoment(false, double(k)) > seconds)
        --k;
    return phaseMoment(false, double(k + 1)) <= seconds ? k + 1 : k;
}

MoonPhase MoonPhase::at(const QDateTime& moment)
{
    const double t = double(moment.toMSecsSinceEpoch()) / 1000;
    const auto k = double(lunation(t));
    const double start = phaseMoment(false, k);
    const double full = phaseMoment(true, k + 0.5);
    const double end = phaseMoment(false, k + 1);
    // The two halves of a cycle differ in length, so each is interpolated by itself; a single line
    // from start to end would miss 0.5 at full moon. Midway between start and full gives 0.25.
    const double fraction = t < full ? 0.5 * (t - start) / (full - start) : 0.5 + 0.5 * (t - full) / (end - full);
    return {std::clamp(fraction, 0.0, 1.0)};
}

QString MoonPhase::name() const
{
    static const std::array<const char*, 8> names{"New Moon",  "Waxing Crescent", "First Quarter", "Waxing Gibbous",
                                                  "Full Moon", "Waning Gibbous",  "Last Quarter",  "Waning Crescent"};
    // The last sixteenth of the cycle wraps to the first name: 0.95 gives 7.6, rounded to 8, then
    // 0, "New Moon".
    const auto index = qint64(std::round(8 * fraction)) % 8;
    return QString::fromLatin1(names[size_t((index + 8) % 8)]);
}

double MoonPhase::illumination() const
{
    return (1 - std::cos(2 * std::numbers::pi * fraction)) / 2;
}

double MoonPhase::nextFullMoon(double seconds)
{
    const auto k = double(lunation(seconds));
    const double full = phaseMoment(true, k + 0.5);
    // This cycle's full moon may have passed already, or be this very moment; then the next
    // cycle's is taken.
    return full > seconds ? full : phaseMoment(true, k + 1.5);
}

double MoonPhase::nextNewMoon(double seconds)
{
    return phaseMoment(false, double(lunation(seconds) + 1));
}

QList<QPointF> MoonPhase::litOutline(double fraction, const QRectF& rect)
{
    const double r = std::min(rect.width(), rect.height()) / 2;
    const QPointF centre = rect.center();
    const double s = fraction < 0.5 ? 1 : -1;
    // Horizontal scale of the terminator: 0 at a quarter gives a straight line; about 0.71 at
    // fraction 0.125 bends it towards the lit limb and leaves a crescent; about -0.71 at 0.375
    // bends it past the centre.
    const double c = std::cos(2 * std::numbers::pi * fraction);
    QList<QPointF> limb;
    QList<QPointF> terminator;
    for (int i = 0; i <= 48; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 48;
        limb.append({centre.x() + s * r * std::cos(a), centre.y() + r * std::sin(a)});
        // Prepending reverses the direction, so the terminator starts where the limb ends and the
        // outline does not cross itself.
        terminator.prepend({centre.x() + s * c * r * std::cos(a), centre.y() + r * std::sin(a)});
    }
    return limb + terminator;
}

} // namespace pellandrine
