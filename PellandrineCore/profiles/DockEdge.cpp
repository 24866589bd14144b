/*
 * Maps each dock edge to the text stored for it and back; reading searches with the writing
 * function, so the two directions cannot disagree.
 */
#include "DockEdge.h"

namespace pellandrine {

QString rawValue(DockEdge edge)
{
    switch (edge) {
    case DockEdge::bottom: return QStringLiteral("bottom");
    case DockEdge::left: return QStringLiteral("left");
    case DockEdge::right: return QStringLiteral("right");
    }
    return {};
}

DockEdge dockEdgeFromRawValue(const QString& raw)
{
    for (const auto edge : allDockEdges)
        if (raw == rawValue(edge))
            return edge;
    return DockEdge::bottom;
}

} // namespace pellandrine
