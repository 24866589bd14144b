/*
 * Brings an application's window forward, starts an application, or opens a file with the
 * desktop's opener. activateRunningApplication reads the window manager's client list, asks each
 * window for its identifying properties and lets windowMatches decide; false means no window was
 * found or the question could not be put, and nothing was started. launchApplication is a separate
 * step that the caller chooses. openFile reports its outcome through a callback, after
 * DefaultApplication has looked for a handler.
 */
#include "X11Workspace.h"

#include "DefaultApplication.h"
#include "DesktopEntryIcons.h"
#include "GioLaunch.h"
#include "X11Display.h"
#include "XcbReply.h"

#include <PellandrineCore/store/PathBytes.h>

#include "platform/DetachedStart.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace quorvelle {

namespace {

// Window properties are short texts; a longer value is cut, which only weakens the match.
constexpr uint32_t kPropertyWords = 256;


// A property the window lacks comes with format 0 and a failed request gives a null reply; both
// become empty bytes, which match nothing. The bytes are copied, because the reply is freed by its
// holder.
QByteArray bytesOf(const XcbReply<xcb_get_property_reply_t>& reply)
{
    if (!reply || reply->format != 8)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get())};
}

} // namespace

// m_defaults is built from the members, since the parameters have been moved from by then. That
// relies on m_dataDirs and m_searchPath being declared before it.
X11Workspace::X11Workspace(QStringList dataDirs, QStringList searchPath, SystemLog& log)
    : m_dataDirs(std::move(dataDirs))
    , m_searchPath(std::move(searchPath))
    , m_defaults(std::make_unique<DefaultApplication>(m_searchPath, m_dataDirs, log))
{
}

// Defined here because the header only forward-declares DefaultApplication, and unique_ptr needs
// the full type to delete it.
X11Workspace::~X11Workspace() = default;

void X11Workspace::openFile(const QString& path, std::function<void(OpenOutcome)> done)
{
    // An empty name means that no application handles the type, while no value means the lookup
    // itself could not tell. A name that was found is not used further. The lambda keeps its own
    // copies of path and done and does not refer to this object.
    m_defaults->findHandler(path, [path, done = std::move(done)](const std::optional<QString>& handler) {
        if (handler && handler->isEmpty()) {
            done(OpenOutcome::NoApplication);
            return;
        }
        // Where xdg-mime could not tell, the desktop's opener is tried all the same.
        done(DetachedStart::openUrl(pellandrine::PathBytes::url(path)) ? OpenOutcome::Opened : OpenOutcome::Failed);
    });
}

bool X11Workspace::windowMatches(const QString& desktopID, const QString& startupWMClass,
                                 const QByteArray& gtkApplicationID, const QByteArray& wmClass)
{
    if (desktopID.isEmpty())
        return false;
    // Unlike the WM_CLASS comparisons below, this one is case-sensitive.
    if (!gtkApplicationID.isEmpty() && QString::fromUtf8(gtkApplicationID) == desktopID)
        return true;
    const QString shortID = desktopID.section(QLatin1Char('.'), -1);
    // For org.gnome.Nautilus, a WM_CLASS of "nautilus", NUL, "Nautilus", NUL splits into two names
    // and an empty tail. The tail is skipped, and "nautilus" equals the short id "Nautilus" when
    // case is ignored. An id without dots is its own short id.
    for (const QByteArray& part : wmClass.split('\0')) {
        if (part.isEmpty())
            continue;
        const QString name = QString::fromUtf8(part);
        if (name.compare(desktopID, Qt::CaseInsensitive) == 0 || name.compare(shortID, Qt::CaseInsensitive) == 0
            || (!startupWMClass.isEmpty() && name.compare(startupWMClass, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

bool X11Workspace::activateRunningApplication(const QString& desktopID)
{
    xcb_connection_t* c = X11Display::connection();
    const xcb_window_t root = X11Display::rootWindow();
    const xcb_atom_t clientList = X11Display::atom("_NET_CLIENT_LIST");
    const xcb_atom_t activeWindow = X11Display::atom("_NET_ACTIVE_WINDOW");
    const xcb_atom_t gtkID = X11Display::atom("_GTK_APPLICATION_ID");
    // gtkID is not required: without it the GTK questions fail, their answers count as empty, and
    // WM_CLASS alone decides.
    if (!c || !root || !clientList || !activeWindow)
        return false;
    const auto entry = DesktopEntryIcons(m_dataDirs).entryPath(desktopID);
    const QString startupWMClass
        = entry ? DesktopEntryIcons::entryKey(*entry, QLatin1String("StartupWMClass")).value_or(QString()) : QString();

    const XcbReply<xcb_get_property_reply_t> list(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 65536), nullptr));
    if (!list || list->format != 32)
        return false;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    // The value's length is in bytes and a window id takes four.
    const int count = xcb_get_property_value_length(list.get()) / 4;

    // All questions first, then the answers: one round trip for the whole list.
    struct Asked {
        xcb_window_t window;
        xcb_get_property_cookie_t gtk;
        xcb_get_property_cookie_t wmClass;
    };
    std::vector<Asked> asked;
    asked.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        asked.push_back({windows[i],
                         xcb_get_property(c, 0, windows[i], gtkID, XCB_GET_PROPERTY_TYPE_ANY, 0, kPropertyWords),
                         xcb_get_property(c, 0, windows[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, kPropertyWords)});
    }
    xcb_window_t found = 0;
    for (const Asked& a : asked) {
        // A window closed since the list was read gives null replies here and so matches nothing.
        const XcbReply<xcb_get_property_reply_t> gtk(xcb_get_property_reply(c, a.gtk, nullptr));
        const XcbReply<xcb_get_property_reply_t> wmClass(xcb_get_property_reply(c, a.wmClass, nullptr));
        // Every reply is taken, also after a match, so none is left waiting on the connection.
        if (!found && windowMatches(desktopID, startupWMClass, bytesOf(gtk), bytesOf(wmClass)))
            found = a.window;
    }
    // Where several windows match, the first in the client list was kept.
    if (!found)
        return false;

    X11Display::requestActive(found);
    // No reply is awaited after the request, so the flush sends whatever is still buffered.
    xcb_flush(c);
    return true;
}

bool X11Workspace::launchApplication(const QString& desktopID)
{
    const auto entry = DesktopEntryIcons(m_dataDirs).entryPath(desktopID);
    if (!entry)
        return false;
    return gioLaunch(m_searchPath, *entry, nullptr);
}

} // namespace quorvelle
