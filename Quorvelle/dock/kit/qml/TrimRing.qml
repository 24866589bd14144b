import QtQuick
import Quorvelle.Dock.Kit

// The progress ring of the focus and wellbeing tiles: the shared Ring with its stroke kept inside
// the frame the tile gives it (a 38-point frame and a 2.5-point line touch the frame's edge), and
// no sweep of its own, as the tiles redraw it once a second.
//     TrimRing { width: 36; height: 36; fraction: 0.25; color: SystemColors.teal; lineWidth: 3 }
Ring {
    inset: true
    sweeps: false
}
