import QtQuick
import Quorvelle

// The network's rates. The tile of WidgetView, which loads it by name.
NetworkWidget {
    required property WidgetView host

    system: host.context.system
}
