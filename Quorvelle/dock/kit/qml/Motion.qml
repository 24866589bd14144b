pragma Singleton
import QtQuick

// The springs every view of the application moves with. Each is given as a response (seconds) and
// a damping fraction, and converted here, once, to the parameters of Qt Quick's SpringAnimation.
//
// SpringAnimation integrates in fixed 16 ms steps: velocity += spring * (to - value) - damping *
// velocity, then value += velocity * 0.016. Passing the physical stiffness and damping straight in
// would overdamp every spring (no overshoot at all); instead `spring` and `damping` are chosen so one
// 16 ms step decays and turns exactly as the physical spring does over 16 ms: the step's determinant
// is 1 - damping = exp(-c dt) and its trace is 2 - damping - spring dt = 2 exp(-zeta w dt) cos(w_d dt).
QtObject {
    id: motion

    component Spring: QtObject {
        required property real response
        required property real dampingFraction

        readonly property real tick: 0.016
        readonly property real angularFrequency: 2 * Math.PI / response
        // Physical parameters for a unit mass.
        readonly property real stiffness: angularFrequency * angularFrequency
        readonly property real dampingCoefficient: 4 * Math.PI * dampingFraction / response

        readonly property real decay: Math.exp(-dampingFraction * angularFrequency * tick)
        readonly property real turn: {
            const zeta = dampingFraction;
            if (zeta < 1)
                return Math.cos(angularFrequency * Math.sqrt(1 - zeta * zeta) * tick);
            if (zeta > 1)
                return Math.cosh(angularFrequency * Math.sqrt(zeta * zeta - 1) * tick);
            return 1;
        }
        // The two SpringAnimation properties (mass stays 1).
        readonly property real damping: 1 - decay * decay
        readonly property real spring: (2 - damping - 2 * decay * turn) / tick
        // Close enough to rest for values between 0 and 1 and for points alike.
        readonly property real epsilon: 0.001
    }

    // Opening a panel (isShown and isPeeking turning on), the widget gallery's entrance.
    readonly property Spring show: Spring { response: 0.44; dampingFraction: 0.86 }
    // Closing a panel, and the application's panel toggles.
    readonly property Spring hide: Spring { response: 0.30; dampingFraction: 1.0 }
    // The second stage of an entrance (isContentShown), and most content state changes.
    readonly property Spring content: Spring { response: 0.36; dampingFraction: 0.90 }
    // Keyboard actions in the shelf, list and selection changes.
    readonly property Spring snappy: Spring { response: 0.32; dampingFraction: 0.84 }
    // Hover and other small, quick changes.
    readonly property Spring quick: Spring { response: 0.22; dampingFraction: 0.82 }
    // A chart making room for a new point (SeriesTile).
    readonly property Spring chart: Spring { response: 0.6; dampingFraction: 1.0 }
    // A pressed button's label (PressStyle): bouncier than the rest, so it overshoots a little.
    readonly property Spring press: Spring { response: 0.22; dampingFraction: 0.55 }
    // The second half of a flip card's turn: the new bottom flap swinging into place.
    readonly property Spring flip: Spring { response: 0.28; dampingFraction: 0.7 }

    // isContentShown turning off is not a spring: a short ease-out, ahead of the hide spring.
    readonly property int contentFadeOut: 100

    // The spring for a panel flag that has just turned to `on`.
    function forShown(on) {
        return on ? motion.show : motion.hide;
    }
}
