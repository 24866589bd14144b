#pragma once

#include <QtCore/QMetaMethod>
#include <QtCore/QObject>

#include <functional>
#include <initializer_list>

namespace quorvelle {

// A change an observation follows: an object and one of its NOTIFY signals.
struct ObservedChange {
    const QObject* sender;
    QMetaMethod signal;
};

// The change signal `signal` of `sender`, e.g. changeOf(&settings, &AppSettings::dockEdgeChanged).
template <typename Sender, typename Signal> [[nodiscard]] ObservedChange changeOf(const Sender* sender, Signal signal)
{
    return { sender, QMetaMethod::fromSignal(signal) };
}

// Runs `action` now, and again on the main loop after any of `changes` fired: once per burst of
// changes, after the new values are in place, however many came before the re-run. Signals from
// other threads are brought to the main thread first. The observation lasts as long as `owner` and
// ends with it; there is no other way to stop it.
void observeRepeatedly(QObject* owner, std::initializer_list<ObservedChange> changes, std::function<void()> action);

} // namespace quorvelle
