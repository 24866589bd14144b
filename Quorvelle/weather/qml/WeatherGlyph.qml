import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Weather

// The still symbol of a weather code (undefined: no weather yet) in its own colours: sun yellow,
// rain and drizzle cyan-blue, thunder yellow-orange, clouds, fog and snow white. For the small
// symbols of the forecast tiles and the gallery's previews, which never animate.
Symbol {
    id: root

    property var code

    name: WeatherText.symbol(code)
    size: 13
    color: {
        switch (name) {
        case "sun.max.fill":
            return Qt.rgba(1, 0.8, 0, 1);
        case "cloud.sun.fill":
        case "cloud.sun":
            return Qt.rgba(1, 0.84, 0.35, 1);
        case "cloud.drizzle.fill":
        case "cloud.rain.fill":
            return Qt.rgba(0.39, 0.82, 1, 1);
        case "cloud.bolt.rain.fill":
            return Qt.rgba(1, 0.62, 0.04, 1);
        default:
            return Qt.rgba(0.92, 0.92, 0.96, 1);
        }
    }
}
