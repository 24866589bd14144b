/*
 * Compares and hashes sessions over the same seven fields, so equal sessions hash alike. A field
 * that operator== ignores must stay out of the hash.
 */
#include "AgentSession.h"

#include <PellandrineCore/store/OptionalHash.h>

#include <QtCore/QHashFunctions>

namespace pellandrine {

bool operator==(const AgentSession& a, const AgentSession& b)
{
    return a.id == b.id && a.kind == b.kind && a.title == b.title && a.project == b.project && a.detail == b.detail
        && a.status == b.status && a.updatedAt == b.updatedAt;
}

size_t qHash(const AgentSession& session, size_t seed) noexcept
{
    seed = qHashMulti(seed, session.id, qHash(session.kind), session.title, session.status.rawValue(),
                      session.updatedAt);
    // Each result seeds the next step, so both optional fields build on the hash of the others.
    seed = hashOptional(session.project, seed);
    return hashOptional(session.detail, seed);
}

} // namespace pellandrine
