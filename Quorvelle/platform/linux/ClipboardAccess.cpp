/*
 * Tells whether this session lets a program read the clipboard in the background. On Wayland,
 * `isAllowed` opens a short connection of its own, collects the names of the globals the
 * compositor advertises and looks for a data control manager among them. Nothing is cached, so
 * each check there connects anew, and so does `describe`.
 */
#include "platform/ClipboardAccess.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <wayland-client.h>

#include <cstring>
#include <optional>

namespace quorvelle {

namespace ClipboardAccessDetail {

void onGlobal(void* data, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface, uint32_t /*version*/)
{
    static_cast<QStringList*>(data)->append(QString::fromLatin1(interface, qsizetype(std::strlen(interface))));
}

void onGlobalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener registryListener{onGlobal, onGlobalRemove};

// The globals the compositor advertises, or nothing when it cannot be reached.
std::optional<QStringList> waylandGlobals()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return std::nullopt;
    QStringList globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    // The globals arrive as events while this call blocks; without the round trip the list would
    // still be empty.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered)
        return std::nullopt;
    return globals;
}

} // namespace ClipboardAccessDetail

bool ClipboardAccess::offersDataControl(const QStringList& globals)
{
    return globals.contains(QStringLiteral("ext_data_control_manager_v1"))
        || globals.contains(QStringLiteral("zwlr_data_control_manager_v1"));
}

bool ClipboardAccess::isAllowed()
{
    // An X11 session lets every client read the selections.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    const auto globals = ClipboardAccessDetail::waylandGlobals();
    // A compositor that cannot be reached counts as a refusal.
    return globals && offersDataControl(*globals);
}

QString ClipboardAccess::describe()
{
    return isAllowed() ? allowedText : refusedText;
}

} // namespace quorvelle
