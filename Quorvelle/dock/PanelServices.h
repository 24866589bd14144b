#pragma once

class QQmlEngine;

namespace quorvelle {

class Clock;
class Displays;
class FloatingWindows;
class Scheduler;
class ScreenLayout;

// What a panel at a screen edge is made with, the bar's and the clipboard shelf's alike: the engine
// its view is made in, its window, the timers, the screens and the pointer, the displays it follows
// and the clock. The composition root hands over its own; a panel keeps the references.
struct PanelServices {
    QQmlEngine& engine;
    FloatingWindows& floatingWindows;
    Scheduler& scheduler;
    const ScreenLayout& screens;
    Displays& displays;
    const Clock& clock;
};

} // namespace quorvelle
