/*
 * Looks up bytes by exact type name in a map filled once, at construction.
 */
#include "CopiedPasteboardContent.h"

#include <utility>

namespace quorvelle {

CopiedPasteboardContent::CopiedPasteboardContent(QMap<QString, QByteArray> offered)
    : m_offered(std::move(offered))
{
}

std::optional<QByteArray> CopiedPasteboardContent::data(const QString& type)
{
    const auto found = m_offered.constFind(type);
    // Only an absent type gives nothing; one held with empty bytes still returns a value.
    if (found == m_offered.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace quorvelle
