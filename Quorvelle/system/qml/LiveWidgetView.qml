import QtQuick
import Quorvelle.Dock
import Quorvelle.Calendar
import Quorvelle.Media
import Quorvelle.System

// The tile of one of the sixteen live kinds ("thermal" through "quote"): picks the kind's view and
// hands it the sampler or model of the live models that feeds it, with its actions (refresh,
// click, eject, connect, play and pause, next, mute, open, copy). In the gallery (isPreview) every
// tile but the quote gets fixed sample data and no actions, so the gallery never touches the
// machine; the samplers of the samples are made once, on first use, and shared.
BarTile {
    id: root

    required property string widget
    required property TileContext context
    required property LiveModels live
    property bool isPreview: false

    isDrawn: loader.item !== null

    implicitWidth: isDrawn ? loader.item.implicitWidth : 0
    implicitHeight: isDrawn ? loader.item.implicitHeight : 0

    // The tile's own context menu, for a tile that has one; false otherwise, so the bar entry's
    // menu opens instead.
    function openMenu(request: var): bool {
        if (!isDrawn || typeof loader.item.openMenu !== "function")
            return false;
        return loader.item.openMenu(request) !== false;
    }

    QtObject {
        id: tiles

        // The thermal tile has no sample: in the gallery it shows the machine's level as the bar
        // last read it, without reading (a hidden gallery must not set readers going).
        property Component thermal: thermalTile
        property Component gpu: gpuTile
        property Component memoryPressure: memoryPressureTile
        property Component diskActivity: diskActivityTile
        property Component topApps: topAppsTile
        property Component batteryHealth: batteryHealthTile
        property Component power: powerTile
        property Component bluetooth: bluetoothTile
        property Component wifi: wifiTile
        property Component latency: latencyTile
        property Component volumes: volumesTile
        property Component display: Component { DisplayWidget { } }
        // The device models need their services; in the gallery the samples do not.
        property Component nowPlaying: root.isPreview || root.live.nowPlaying ? nowPlayingTile : null
        property Component micMute: root.isPreview || root.live.microphone ? micMuteTile : null
        property Component hackerNews: root.isPreview || root.live.hackerNews ? hackerNewsTile : null
        property Component quote: quoteTile
    }

    // The live sampler of a kind, or its gallery sample; and the refresh its tile calls (none in
    // the gallery).
    function sampler(live: Sampler, kind: string): Sampler {
        return root.isPreview ? root.live.sample(kind) : live;
    }
    function refresher(live: Sampler): var {
        return root.isPreview ? null : () => live.refresh(false);
    }

    Component {
        id: thermalTile

        ThermalWidget {
            thermal: root.live.thermal
            refresh: root.refresher(root.live.thermal)
        }
    }
    Component {
        id: gpuTile

        GPUWidget {
            gpu: root.sampler(root.live.gpu, "gpu")
            refresh: root.refresher(root.live.gpu)
        }
    }
    Component {
        id: memoryPressureTile

        MemoryPressureWidget {
            pressure: root.sampler(root.live.pressure, "memoryPressure")
            refresh: root.refresher(root.live.pressure)
        }
    }
    Component {
        id: diskActivityTile

        DiskActivityWidget {
            activity: root.sampler(root.live.diskActivity, "diskActivity")
            refresh: root.refresher(root.live.diskActivity)
        }
    }
    Component {
        id: latencyTile

        LatencyWidget {
            latency: root.sampler(root.live.latency, "latency")
            refresh: root.refresher(root.live.latency)
        }
    }

    // The device tiles read a sampler's current value; in the gallery a fixed reading, no actions.
    Component {
        id: topAppsTile

        TopAppsWidget {
            ranking: root.isPreview ? root.live.sample("topApps") : root.live.topApps
            refresh: root.refresher(root.live.topApps)
            iconFor: root.isPreview ? null : pid => root.live.processIcon(pid)
            open: root.isPreview ? null : () => root.live.openSystemMonitor()
            icons: root.isPreview ? root.live.sampleIcons() : ({})
        }
    }
    Component {
        id: batteryHealthTile

        BatteryHealthWidget {
            reading: root.isPreview ? root.live.sampleReading("batteryHealth") : root.live.batteryHealth.value
            refresh: root.refresher(root.live.batteryHealth)
        }
    }
    Component {
        id: powerTile

        PowerWidget {
            reading: root.isPreview ? root.live.sampleReading("power") : root.live.power.value
            refresh: root.refresher(root.live.power)
        }
    }
    Component {
        id: bluetoothTile

        BluetoothWidget {
            readonly property BluetoothModel model: root.isPreview ? null : root.live.bluetooth

            access: model ? model.access : "allowed"
            reading: model ? model.reading : root.live.sampleReading("bluetooth")
            refresh: model ? () => model.refresh() : null
            click: model ? () => model.click() : () => {}
        }
    }
    Component {
        id: wifiTile

        WiFiWidget {
            reading: root.isPreview ? root.live.sampleReading("wifi") : root.live.wifi.value
            isUnavailable: root.isPreview ? false : root.live.wifi.isUnavailable
            refresh: root.refresher(root.live.wifi)
        }
    }
    Component {
        id: volumesTile

        VolumesWidget {
            id: volumesWidget

            volumes: root.isPreview ? root.live.sampleReading("volumes") : root.live.volumes.value
            refresh: root.refresher(root.live.volumes)
            eject: root.isPreview ? null : volume => root.live.ejectVolume(volume.url, volume.name)
            open: root.isPreview ? null : volume => root.live.openVolume(volume.url)

            Connections {
                target: root.isPreview ? null : root.live
                function onVolumeEjected(url: string) { volumesWidget.ejectFinished(url); }
            }
        }
    }
    Component {
        id: micMuteTile

        MicMuteWidget {
            readonly property MicrophoneModel model: root.isPreview ? null : root.live.microphone

            hasDevice: model ? model.hasDevice : true
            isMuted: model ? model.isMuted : false
            deviceName: model ? model.deviceName : "Built-in Microphone"
            canMute: model ? model.canMute : true
            refresh: model ? () => model.refresh() : null
            toggle: model ? () => model.toggleMute() : null
        }
    }
    Component {
        id: nowPlayingTile

        NowPlayingWidget {
            readonly property NowPlayingModel model: root.isPreview ? null : root.live.nowPlaying

            state: model ? model.state : "notConnected"
            playerName: model ? model.playerName : ""
            playerIcon: model ? model.playerIcon : ""
            title: model ? model.title : ""
            artist: model ? model.artist : ""
            isPlaying: model ? model.isPlaying : false
            refresh: model ? () => model.refresh() : null
            connect: model ? () => model.connectPlayers() : null
            playPause: model ? () => model.send("playpause") : null
            next: model ? () => model.send("next track") : null
        }
    }
    Component {
        id: hackerNewsTile

        HackerNewsWidget {
            readonly property HackerNewsModel model: root.isPreview ? null : root.live.hackerNews

            story: model ? model.story : root.live.sampleReading("hackerNews")
            isOffline: model ? model.isOffline : false
            problem: model ? model.problem : ""
            triesAgain: model ? model.triesAgain : false
            refresh: model ? () => model.refresh() : null
            tryAgain: model ? () => model.tryAgain() : null
            open: model ? url => WebLink.open(url) : null
        }
    }
    // The gallery's quote copies too: it is the one sample with its action.
    Component {
        id: quoteTile

        QuoteWidget { copy: text => root.context.act("clipboard.copy", [text, "quote.opening"]) }
    }

    Loader {
        id: loader

        sourceComponent: root.live ? (tiles[root.widget] ?? null) : null
    }
}
