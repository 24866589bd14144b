#include "CleanupItem.h"

#include <QtCore/QHashFunctions>

namespace pellandrine {

size_t qHash(const CleanupItem& item, size_t seed) noexcept
{
    // The set of kept names is hashed without regard to its order.
    size_t keeping = 0;
    for (const QString& name : item.keeping)
        keeping ^= ::qHash(name, 0);
    const qint64 modified = item.modified ? item.modified->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    return qHashMulti(seed, item.url, item.title, item.bytes, item.modified.has_value(), modified, item.contentsOnly,
                      keeping, item.isFolder.value_or(false));
}

} // namespace pellandrine
