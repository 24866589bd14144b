#pragma once

#include "storage/StoredSetting.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The hand counter of the tally tiles, kept under "tallyCount" in the user defaults: every tile
// reads the same key, so a step taken on one (or a change made outside) redraws them all.
class TallyCounter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the extras")
    // QML numbers lose the last digits of the largest counts: the tile shows `text`.
    Q_PROPERTY(qint64 count READ count NOTIFY countChanged)
    // The count in decimal digits, without grouping.
    Q_PROPERTY(QString text READ text NOTIFY countChanged)
public:
    static constexpr auto countKey = "tallyCount";

    explicit TallyCounter(UserDefaults& defaults, QObject* parent = nullptr);

    // The stored count; 0 when unset or not an integer.
    [[nodiscard]] qint64 count() const { return m_count.value(); }
    [[nodiscard]] QString text() const { return QString::number(count()); }

    // One less, never below 0.
    Q_INVOKABLE void minusOne();
    // One more; the largest count stays as it is.
    Q_INVOKABLE void plusOne();
    Q_INVOKABLE void reset();

signals:
    void countChanged();

private:
    void store(qint64 count);

    StoredSetting<qint64> m_count;
};

} // namespace quorvelle
