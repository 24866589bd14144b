#include "dock/TileViews.h"

#include <QtCore/QCoreApplication>

namespace quorvelle {

namespace {

// The tiles that join the models of rooms that may not reach each other: the disk's figures are
// the system monitor's, the space to free Disk Doctor's.
void declareShellTiles()
{
    TileViews::declare("Quorvelle.Shell", {
        {"disk", "TileDisk", "system? disk?"},
    });
}
Q_COREAPP_STARTUP_FUNCTION(declareShellTiles)

} // namespace

} // namespace quorvelle
