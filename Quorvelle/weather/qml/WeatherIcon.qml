import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Weather

// The weather icon of a weather code (undefined: no weather yet): the animated weather scene at
// 15 frames a second, running only while the tiles are live and there is weather to show (before
// the first forecast it stands still), with the code's kind as its "kind"; without the weather
// animation, the code's symbol at 24 points in its own colours.
Item {
    id: root

    property var code
    // The symbol's size; the frame stays 36 x 36 unless set otherwise.
    property real size: 24

    readonly property int kind: WeatherText.animationKind(code)
    readonly property bool isActive: WidgetEnvironment.widgetsActive
    readonly property bool hasWeather: code !== undefined && code !== null
    readonly property string symbol: WeatherText.symbol(code)
    // The colours a multicolour weather symbol is drawn in: sun yellow, rain and drizzle cyan-blue,
    // thunder yellow-orange, clouds, fog and snow white.
    readonly property color tint: {
        switch (symbol) {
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

    implicitWidth: 36
    implicitHeight: 36

    function follow() {
        if (isActive && hasWeather)
            weatherPlayer.play();
        else
            weatherPlayer.pause();
    }

    onKindChanged: weatherPlayer.setNumber("kind", kind)
    onIsActiveChanged: follow()
    onHasWeatherChanged: follow()
    Component.onCompleted: {
        weatherPlayer.setPreferredFramesPerSecond(15);
        weatherPlayer.setNumber("kind", kind);
        follow();
    }

    AnimationPlayer {
        id: weatherPlayer

        objectName: "weatherPlayer"
        resource: "weather"
        artboard: "Weather"
        stateMachine: "WeatherMachine"
        autoPlay: false
    }

    Loader {
        anchors.fill: parent
        active: weatherPlayer.isLoaded
        sourceComponent: WeatherScene { player: weatherPlayer }
    }

    Symbol {
        objectName: "weatherSymbol"
        visible: !weatherPlayer.isLoaded
        anchors.centerIn: parent
        name: root.symbol
        size: root.size
        color: root.tint
    }
}
