import QtQuick
import Quorvelle

// The disk; the "to free" figure is the cleaner's: what the last home scan found, less what
// has moved. WidgetView loads it as the room declares it.
DiskWidget {
    required property WidgetView host

    system: host.context.system
    freeableBytes: host.context.disk ? host.context.disk.freeableBytes : undefined
}
