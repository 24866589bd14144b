/*
 * Writes a count in short compact form by handing the Qt locale's language tag to ICU, and falls
 * back to Qt's own number text at both points where ICU can report an error.
 */
#include "CompactInteger.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

namespace pellandrine {

QString compactInteger(qint64 value, const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale = icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    if (U_FAILURE(status))
        return locale.toString(value);
    const icu::UnicodeString text = icu::number::NumberFormatter::withLocale(icuLocale)
                                        .notation(icu::number::Notation::compactShort())
                                        .precision(icu::number::Precision::minMaxFraction(0, 1))
                                        .formatInt(value, status)
                                        .toString(status);
    if (U_FAILURE(status))
        return locale.toString(value);
    // QChar and ICU's code units are both 16-bit UTF-16, so the buffer is copied as it is, with
    // its length since it need not end in a null.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace pellandrine
