#pragma once

#include <QtCore/QLocale>
#include <QtCore/QString>

namespace pellandrine {

// A count with its noun, as every text of the application writes one: the number in the locale's
// digits and grouping, one space, and the singular for exactly one ("1 clip", "12 clips",
// "1,204 files"). The texts are English, so English's two forms are all there is to choose from.
[[nodiscard]] QString countText(qint64 count, QStringView one, QStringView many, const QLocale& locale = QLocale());

} // namespace pellandrine
