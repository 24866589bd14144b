#pragma once

#include <QtCore/QLocale>
#include <QtCore/QString>

namespace pellandrine {

// A count in the locale's short compact notation with at most one fraction digit, none when it
// would be 0: 999, "1.2K", "1M" in English, "1234" -> "1,2 k" in German. QLocale has no compact
// form, so ICU writes it; should ICU fail, the plain number in the locale is the answer.
[[nodiscard]] QString compactInteger(qint64 value, const QLocale& locale = QLocale());

} // namespace pellandrine
