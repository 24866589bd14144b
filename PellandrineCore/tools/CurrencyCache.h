#pragma once

#include "CurrencyRates.h"

#include <PellandrineCore/web/FeedCache.h>

namespace pellandrine {

struct CurrencyCacheFile {
    static constexpr const char* payloadKey = "rates";
    static constexpr const char* notAnObject = "expected an exchange-rate cache object";
};

// The exchange-rate cache file's record: the rates as the service gave them and when they were
// fetched.
using CurrencyCache = FeedCache<CurrencyRates, CurrencyCacheFile>;

} // namespace pellandrine
