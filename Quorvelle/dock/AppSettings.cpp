#include "AppSettings.h"

namespace quorvelle {

using namespace pellandrine;

// Keys are the property names.
AppSettings::AppSettings(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_dockEdge(defaults, QStringLiteral("dockEdge"), DockEdge::bottom, this, &AppSettings::dockEdgeChanged,
                 rawValueFormat<DockEdge, allDockEdges>())
    , m_barAlwaysVisible(defaults, QStringLiteral("barAlwaysVisible"), false, this,
                         &AppSettings::barAlwaysVisibleChanged)
    , m_barPeeksForContext(defaults, QStringLiteral("barPeeksForContext"), true, this,
                           &AppSettings::barPeeksForContextChanged)
{
}

} // namespace quorvelle
