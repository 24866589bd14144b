#include "TallyCounter.h"

#include <PellandrineCore/extras/Tally.h>

namespace quorvelle {

TallyCounter::TallyCounter(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_count(defaults, QString::fromLatin1(countKey), 0, this, &TallyCounter::countChanged)
{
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
    m_count.assign(count);
}

} // namespace quorvelle
