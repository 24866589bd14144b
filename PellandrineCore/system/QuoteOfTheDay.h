#pragma once

#include "Quote.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QTimeZone>

namespace pellandrine {

// The quote tile's table and the rule that picks one entry per local day.
namespace QuoteOfTheDay {

// Sixty quotations, each one or two sentences; the selection relies on the count and the order.
[[nodiscard]] const QList<Quote>& all();

// The entry for the local day of `date` in `zone`: it changes at local midnight.
[[nodiscard]] const Quote& quote(const QDateTime& date, const QTimeZone& zone);

// The days from 1970-01-01 to the local day of `date` (read in `zone`, counted as of 00:00 UTC on
// that calendar day) times 37, modulo `count`: always in 0…count − 1, also before 1970; 0 when
// count is below 1. As 37 shares no factor with 60, sixty days in a row show sixty quotations.
[[nodiscard]] int dayIndex(const QDateTime& date, const QTimeZone& zone, int count);

} // namespace QuoteOfTheDay

} // namespace pellandrine
