import QtQuick
import Quorvelle.System

// The addresses; a copy is told by the context's toast. WidgetView loads it as the room declares it.
IPAddressWidget {
    required host

    showToast: (title, detail, symbol) => host.context.showToast(title, detail, symbol)
}
