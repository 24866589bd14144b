import QtQuick
import Quorvelle

// The addresses; a copy is told by the context's toast. The tile of WidgetView, which loads it by name.
IPAddressWidget {
    required property WidgetView host

    showToast: (title, detail, symbol) => host.context.showToast(title, detail, symbol)
}
