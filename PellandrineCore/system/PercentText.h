#pragma once

#include <QtCore/QLocale>
#include <QtCore/QString>

namespace pellandrine {

// A whole percentage as the locale writes one, in its digits and grouping: "96%" in English and
// Japanese, "96 %" in German and French (a space between that does not break). Every
// percentage the application shows is written here. QLocale knows the sign but not where it goes,
// so ICU writes it; should ICU fail, the locale's number and "%" are the answer.
[[nodiscard]] QString percentText(qint64 percent, const QLocale& locale = QLocale());

} // namespace pellandrine
