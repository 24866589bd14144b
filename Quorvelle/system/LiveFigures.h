#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The load tiles' readings of their samplers, for the views: texts, colour names and the chart
// series, from a sampler's `value` (undefined before the first) and `history`. Colour names map
// through SystemColors.named.
class LiveFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // "34%" of a fraction value, "—" without one.
    Q_INVOKABLE QString percentOrDash(const QVariant& fraction) const;
    // A plain list of numbers from a history of numbers.
    Q_INVOKABLE QList<double> numbers(const QVariantList& history) const;

    // Memory pressure: the fractions of a history of readings, the tint and the caption.
    Q_INVOKABLE QList<double> pressureFractions(const QVariantList& history) const;
    Q_INVOKABLE QString pressureTint(const QVariant& reading) const;
    Q_INVOKABLE QString pressureCaption(const QVariant& reading) const;
    Q_INVOKABLE QString pressurePercent(const QVariant& reading) const;

    // Disk activity: the read and write series of a history of rates, and a rate's text ("1.2 MB/s",
    // "—" without a value).
    Q_INVOKABLE QList<double> diskReads(const QVariantList& history) const;
    Q_INVOKABLE QList<double> diskWrites(const QVariantList& history) const;
    Q_INVOKABLE QString diskReadRate(const QVariant& rates) const;
    Q_INVOKABLE QString diskWriteRate(const QVariant& rates) const;

    // Latency: the chart (a failed check as 0) and { tint, value, caption, help }.
    Q_INVOKABLE QList<double> latencySeries(const QVariantList& history) const;
    Q_INVOKABLE QVariantMap latency(const QVariant& check, const QVariantList& history) const;

    // Thermal: { label, detail, tint, raw } of a level 0…3 (any other number is taken as serious).
    Q_INVOKABLE QVariantMap thermal(int level) const;
};

} // namespace quorvelle
