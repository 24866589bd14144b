#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace quorvelle {

// Whether this desktop lets a program that is not in front read the clipboard, which the history
// needs. On X11 every client may; a Wayland compositor allows it only through a data-control
// protocol. The settings window and the welcome guide show the same answer from here.
namespace ClipboardAccess {

inline const QString allowedText = QStringLiteral("Allowed");
inline const QString refusedText
    = QStringLiteral("This desktop keeps the clipboard from programs in the background, so copies are recorded "
                     "only while a Quorvelle window is in front.");

// Whether a Wayland compositor that advertises these globals lets background programs read it.
[[nodiscard]] bool offersDataControl(const QStringList& globals);
// Asks the session once: X11, or the Wayland compositor's globals when WAYLAND_DISPLAY is set.
[[nodiscard]] bool isAllowed();
// allowedText or refusedText, from isAllowed.
[[nodiscard]] QString describe();

} // namespace ClipboardAccess

} // namespace quorvelle
