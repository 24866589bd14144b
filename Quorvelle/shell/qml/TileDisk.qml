import QtQuick
import Quorvelle.DiskDoctor
import Quorvelle.System

// The disk; the "to free" figure is the cleaner's: what the last home scan found, less what
// has moved. The tile joins two sibling rooms' models, the system monitor's and Disk Doctor's, so
// the room above both declares it; WidgetView loads it as that declaration says.
DiskWidget {
    required host
    required system
    required property DiskCleaner disk

    freeableBytes: disk ? disk.freeableBytes : undefined
}
