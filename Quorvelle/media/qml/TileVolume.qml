import QtQuick
import Quorvelle.Media

// The volume; in the gallery it shows itself and acts on nothing. WidgetView loads it as the room declares it.
VolumeWidget {
    required host
    required property SoundOutput sound
    readonly property SoundOutput model: host.isPreview ? null : sound

    volume: model ? model.volume : 0.5
    isMuted: model ? model.isMuted : false
    deviceName: model ? model.deviceName : "Speakers"
    hasVolume: model ? model.hasVolume : true
    refresh: model ? () => model.refresh() : null
    setVolume: model ? value => model.setVolume(value) : null
    setMuted: model ? muted => model.setMuted(muted) : null
}
