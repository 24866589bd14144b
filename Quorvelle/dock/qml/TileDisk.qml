import QtQuick
import Quorvelle

// The disk; the "to free" figure is the cleaner's: what the last home scan found, less what
// has moved. The tile of WidgetView, which loads it by name.
DiskWidget {
    required property WidgetView host

    system: host.context.system
    freeableBytes: host.context.disk ? host.context.disk.freeableBytes : undefined
}
