#pragma once

#include <QtCore/QLocale>
#include <QtCore/QString>

namespace pellandrine {

// A byte count as the desktop shows file sizes: decimal multiples (1 KB = 1,000 bytes), whole
// kilobytes, one decimal for megabytes, two from gigabytes on, no trailing zeros, and the word
// "Zero" for nothing ("Zero KB", "999 bytes", "1.2 MB", "3.07 GB"). Every byte text of the
// application comes from here.
struct ByteCount {
    // The number alone ("1.2", "0" for nothing) and the unit alone ("MB", "KB" for nothing).
    QString count;
    QString unit;
    // Nothing at all, which the whole text spells out.
    bool isZero = false;

    [[nodiscard]] static ByteCount of(qint64 bytes, const QLocale& locale = QLocale());
    // The whole text: count and unit with a space between, "Zero KB" for nothing.
    [[nodiscard]] QString text() const;

    [[nodiscard]] static QString format(qint64 bytes, const QLocale& locale = QLocale())
    {
        return of(bytes, locale).text();
    }
    // A rate: the bytes per second cut to whole bytes towards zero, then "/s" ("1.2 MB/s").
    [[nodiscard]] static QString rate(double bytesPerSecond, const QLocale& locale = QLocale());

    friend bool operator==(const ByteCount&, const ByteCount&) = default;
};

} // namespace pellandrine
