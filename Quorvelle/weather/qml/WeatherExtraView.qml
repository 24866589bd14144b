import QtQuick
import Quorvelle

// The weather detail tiles of the extra widgets, for one kind: each reads the main weather model,
// the second-city tile its own model. In the gallery (isPreview) values the model lacks give way to
// fixed samples, nothing is fetched, and the second-city model is never made.
Item {
    id: root

    required property string widget
    required property WidgetContext context
    property bool isPreview: false

    readonly property WeatherModel weather: context.weather
    readonly property bool isDrawn: loader.item !== null

    implicitWidth: isDrawn ? loader.item.implicitWidth : 0
    implicitHeight: isDrawn ? loader.item.implicitHeight : 0

    // Whether a model value is there (the model gives undefined for a missing one).
    function has(value: var): bool {
        return value !== undefined && value !== null;
    }
    function orSample(value: var, sample: var): var {
        return root.isPreview && !has(value) ? sample : value;
    }

    QtObject {
        id: tiles

        property Component airQuality: Component {
            AirQualityWidget {
                objectName: "airQualityTile"
                quality: root.orSample(root.weather.airQuality, { us: 42, european: 28, pm25: 9.6 })
                refresh: root.isPreview ? null : () => root.weather.fetchAirQuality()
                scaleName: root.weather.airQualityScale
                onScaleChosen: scale => root.weather.airQualityScale = scale
            }
        }
        property Component uvIndex: Component {
            UVIndexWidget {
                now: root.orSample(root.weather.uvIndex, 4)
                maximum: root.orSample(root.weather.uvMax, 6)
            }
        }
        property Component rainSoon: Component {
            RainSoonWidget {
                readonly property bool usesSample: root.isPreview && root.weather.rainSlots.length === 0

                slots: usesSample ? WeatherTileFigures.sampleRainSlots(new Date()) : root.weather.rainSlots
                chances: usesSample ? [] : root.weather.rainChances
            }
        }
        property Component dailyForecast: Component {
            DailyForecastWidget {
                days: root.isPreview && root.weather.daily.length === 0 ? WeatherTileFigures.sampleDays(new Date())
                                                                        : root.weather.daily
                timeZoneId: root.weather.timeZoneId
            }
        }
        property Component feelsLike: Component {
            FeelsLikeWidget {
                readonly property bool usesSample: root.isPreview && !root.has(root.weather.apparentTemperature)

                apparent: usesSample ? 16 : root.weather.apparentTemperature
                actual: usesSample ? 18 : root.weather.temperature
                humidity: usesSample ? 72 : root.weather.humidity
                dewPoint: usesSample ? 11 : root.weather.dewPoint
            }
        }
        property Component secondCity: root.isPreview ? secondCitySample : secondCityTile
    }

    Component {
        id: secondCitySample

        SecondCityWidget {
            name: "New York"
            temperature: 14
            high: 17
            low: 9
            code: 2
            localTime: "11:30"
            isAnimated: false
        }
    }

    Component {
        id: secondCityTile

        SecondCityWidget {
            id: city

            readonly property WeatherModel model: root.context.secondCity

            name: model ? model.place.name : ""
            temperature: model ? model.temperature : undefined
            high: model ? model.high : undefined
            low: model ? model.low : undefined
            code: model ? model.code : undefined
            // The place's time of day once the model has fetched, moved on each minute.
            localTime: model && root.has(model.updatedAt) ? model.localTime(timeline.date) : undefined
            isAnimated: true

            LiveTimeline {
                id: timeline

                interval: 60
            }
        }
    }

    Loader {
        id: loader

        sourceComponent: root.weather ? (tiles[root.widget] ?? null) : null
    }

    // The tile's own context menu, for a tile that has one.
    function openMenu(): bool {
        if (!isDrawn || typeof loader.item.openMenu !== "function")
            return false;
        loader.item.openMenu();
        return true;
    }
}
