import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.System

// The processor and network charts: a series tile with the pulse symbol, tinted by its first
// colour.
SeriesTile {
    symbol: "waveform.path.ecg"
    tint: colors.length > 0 ? colors[0] : SystemColors.green
}
