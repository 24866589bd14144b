/*
 * Searches one text inside another with an ICU collator that is opened once per object and used by
 * each search. The constructor settles its locale and strength; contains() then builds a
 * short-lived ICU search over the two views' own UTF-16 buffers and asks only for the first match.
 * Where ICU gives no collator or no search, Qt's case-insensitive search answers instead, and
 * there diacritics count.
 */
#include "StandardContainment.h"

#include <QtCore/QString>

#include <cstdint>

#include <unicode/ucol.h>
#include <unicode/usearch.h>

namespace pellandrine {

struct StandardContainment::Collator {
    UCollator* collator = nullptr;
    ~Collator()
    {
        if (collator)
            ucol_close(collator);
    }
};

StandardContainment::StandardContainment(const QLocale& locale)
    : m_collator(std::make_unique<Collator>())
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = locale.bcp47Name().toLatin1();
    m_collator->collator = ucol_open(name.constData(), &status);
    if (U_FAILURE(status)) {
        // ICU functions return at once when handed a failing status, so it has to be cleared
        // before the second try.
        status = U_ZERO_ERROR;
        m_collator->collator = ucol_open("", &status);
    }
    if (U_FAILURE(status)) {
        m_collator->collator = nullptr;
        return;
    }
    ucol_setStrength(m_collator->collator, UCOL_PRIMARY);
}

StandardContainment::~StandardContainment() = default;

bool StandardContainment::contains(QStringView text, QStringView query) const
{
    if (query.isEmpty() || text.isEmpty())
        return false;
    // ICU counts in 32 bits; nothing a person types comes near.
    if (text.size() > INT32_MAX || query.size() > INT32_MAX)
        return false;
    if (!m_collator->collator)
        return text.contains(query, Qt::CaseInsensitive);
    UErrorCode status = U_ZERO_ERROR;
    UStringSearch* search = usearch_openFromCollator(
        reinterpret_cast<const UChar*>(query.utf16()), int32_t(query.size()),
        reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), m_collator->collator, nullptr, &status);
    if (U_FAILURE(status))
        return text.contains(query, Qt::CaseInsensitive);
    const int32_t found = usearch_first(search, &status);
    usearch_close(search);
    return U_SUCCESS(status) && found != USEARCH_DONE;
}

} // namespace pellandrine
