import QtQuick
import Quorvelle.Weather

// The weather, from the context's forecast. WidgetView loads it as the room declares it.
WeatherWidget {
    required host
    required weather

}
