#include "TallyCounter.h"

#include "platform/UserDefaults.h"

#include <PellandrineCore/extras/Tally.h>

namespace quorvelle {

TallyCounter::TallyCounter(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(countKey))
            emit countChanged();
    });
}

qint64 TallyCounter::count() const
{
    return m_defaults.integer(QString::fromLatin1(countKey), 0);
}

void TallyCounter::minusOne()
{
    store(pellandrine::Tally::minusOne(count()));
}

void TallyCounter::plusOne()
{
    store(pellandrine::Tally::plusOne(count()));
}

void TallyCounter::reset()
{
    store(0);
}

void TallyCounter::store(qint64 count)
{
    // A step that changes nothing (minus at 0) writes nothing: an unset count stays unset, and a
    // value of another kind left under the key (shown as 0) is kept.
    if (count == this->count())
        return;
    m_defaults.setInteger(QString::fromLatin1(countKey), count);
}

} // namespace quorvelle
