// A clipboard owner that holds up whoever reads from it, as a broken or malicious program on the
// user's desktop would. A test program only, on xcb alone (no toolkit that could answer for it).
//
//   hostile_clipboard_owner silent    takes CLIPBOARD and never answers a request
//   hostile_clipboard_owner targets   answers TARGETS (offering text) but never the text itself
//   hostile_clipboard_owner incr      answers TARGETS, starts an incremental transfer of the text
//                                     and never sends a piece
//   hostile_clipboard_owner paced <bytes per second> <seconds> [half]
//                                     sends a text of lines ("line 0000000\n", ...) of that rate
//                                     times that many seconds in pieces, no faster than the rate, as
//                                     a busy program would; with "half" it stops sending once half
//                                     of it is sent, prints "stalled" and stays silent
//
// With "--retake <ms>" after the mode it takes the clipboard again every <ms> milliseconds (each
// take is a new copy for every clipboard watcher); without it, it ends when another program takes
// the clipboard. With "--primary" it holds PRIMARY, the selection a middle click pastes, instead.
// Prints "owner" once the selection is first taken, and "asked <target atom>" at each request.
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

enum class HostileOwnerMode { silent, targets, incr, paced };

// The text a paced owner sends: numbered lines, cut to `size` bytes.
std::string hostileOwnerLines(std::size_t size)
{
    std::string text;
    text.reserve(size + 16);
    char line[16];
    for (unsigned i = 0; text.size() < size; ++i) {
        std::snprintf(line, sizeof line, "line %07u\n", i % 10000000u);
        text += line;
    }
    text.resize(size);
    return text;
}

xcb_atom_t hostileOwnerAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

void hostileOwnerNotify(xcb_connection_t* c, const xcb_selection_request_event_t* request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = property;
    xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
}

int hostileOwnerUsage()
{
    std::fprintf(stderr, "usage: hostile_clipboard_owner silent|targets|incr [--retake <ms> | --primary]\n"
                         "       hostile_clipboard_owner paced <bytes per second> <seconds> [half]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return hostileOwnerUsage();
    HostileOwnerMode mode;
    if (std::strcmp(argv[1], "silent") == 0)
        mode = HostileOwnerMode::silent;
    else if (std::strcmp(argv[1], "targets") == 0)
        mode = HostileOwnerMode::targets;
    else if (std::strcmp(argv[1], "incr") == 0)
        mode = HostileOwnerMode::incr;
    else if (std::strcmp(argv[1], "paced") == 0)
        mode = HostileOwnerMode::paced;
    else
        return hostileOwnerUsage();
    int retakeMs = 0;
    const char* selection = "CLIPBOARD";
    double rate = 0;
    std::size_t pacedSize = 0;
    bool stallAtHalf = false;
    if (mode == HostileOwnerMode::paced) {
        if (argc < 4 || argc > 5 || (argc == 5 && std::strcmp(argv[4], "half") != 0))
            return hostileOwnerUsage();
        rate = std::atof(argv[2]);
        pacedSize = std::size_t(rate * std::atof(argv[3]));
        stallAtHalf = argc == 5;
        if (rate <= 0 || pacedSize == 0)
            return hostileOwnerUsage();
    } else if (argc == 4 && std::strcmp(argv[2], "--retake") == 0)
        retakeMs = std::atoi(argv[3]);
    else if (argc == 3 && std::strcmp(argv[2], "--primary") == 0)
        selection = "PRIMARY";
    else if (argc != 2)
        return hostileOwnerUsage();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // Property changes give us a time stamp to take the selection with.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t clipboard = hostileOwnerAtom(c, selection);
    const xcb_atom_t targets = hostileOwnerAtom(c, "TARGETS");
    const xcb_atom_t utf8 = hostileOwnerAtom(c, "UTF8_STRING");
    const xcb_atom_t plain = hostileOwnerAtom(c, "text/plain;charset=utf-8");
    const xcb_atom_t incremental = hostileOwnerAtom(c, "INCR");
    if (clipboard == XCB_ATOM_NONE)
        return 1;

    // Made before the selection is taken: once we own it, a reader may ask at once, and a paced
    // owner is one that answers (building 50 MB of lines takes seconds under the sanitizers).
    const std::string pacedText = mode == HostileOwnerMode::paced ? hostileOwnerLines(pacedSize) : std::string();

    const auto take = [&] {
        xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
        xcb_flush(c);
    };
    take();
    std::printf("owner\n");
    std::fflush(stdout);

    // The paced transfer under way: to whom, into which property, how far.
    using Clock = std::chrono::steady_clock;
    struct {
        xcb_window_t requestor = XCB_WINDOW_NONE;
        xcb_atom_t property = XCB_ATOM_NONE;
        xcb_atom_t type = XCB_ATOM_NONE;
        std::size_t sent = 0;
        Clock::time_point started;
        bool stalled = false;
    } paced;
    // A piece of the size a toolkit sends, no sooner than the rate allows.
    const std::size_t pieceSize = 64 * 1024;
    const auto sendPiece = [&] {
        const std::size_t limit = stallAtHalf ? pacedText.size() / 2 : pacedText.size();
        if (paced.sent >= limit && paced.sent < pacedText.size()) {
            if (!paced.stalled) {
                paced.stalled = true;
                std::printf("stalled\n");
                std::fflush(stdout);
            }
            return;
        }
        const std::size_t size = std::min(pieceSize, pacedText.size() - paced.sent);
        std::this_thread::sleep_until(paced.started
                                      + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(double(paced.sent + size) / rate)));
        // An empty piece ends the transfer.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, paced.requestor, paced.property, paced.type, 8,
                            std::uint32_t(size), pacedText.data() + paced.sent);
        if (size == 0)
            paced.requestor = XCB_WINDOW_NONE;
        paced.sent += size;
        xcb_flush(c);
    };

    Clock::time_point nextTake = Clock::now() + std::chrono::milliseconds(retakeMs);
    const int fd = xcb_get_file_descriptor(c);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_CLEAR && retakeMs == 0) {
                std::free(event);
                xcb_disconnect(c);
                return 0;
            }
            if (type == XCB_PROPERTY_NOTIFY && paced.requestor != XCB_WINDOW_NONE) {
                // The requestor took the last piece (or the announcement): the next one.
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (notify->window == paced.requestor && notify->atom == paced.property
                    && notify->state == XCB_PROPERTY_DELETE)
                    sendPiece();
            }
            if (type == XCB_SELECTION_REQUEST) {
                // A test waits for this to know a reader is held up by us now.
                std::printf("asked %u\n", unsigned(reinterpret_cast<const xcb_selection_request_event_t*>(event)->target));
                std::fflush(stdout);
            }
            if (type == XCB_SELECTION_REQUEST && mode != HostileOwnerMode::silent) {
                const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
                const xcb_atom_t property = request->property == XCB_ATOM_NONE ? request->target : request->property;
                if (request->target == targets) {
                    const xcb_atom_t offered[] = {targets, utf8, plain};
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32, 3,
                                        offered);
                    hostileOwnerNotify(c, request, property);
                } else if (mode == HostileOwnerMode::paced && paced.requestor == XCB_WINDOW_NONE
                           && (request->target == utf8 || request->target == plain)) {
                    // Announced as a transfer in pieces; the requestor's deleting the announcement
                    // asks for the first.
                    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    xcb_change_window_attributes(c, request->requestor, XCB_CW_EVENT_MASK, &events);
                    const std::uint32_t size = std::uint32_t(pacedText.size());
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, incremental, 32, 1,
                                        &size);
                    paced = {};
                    paced.requestor = request->requestor;
                    paced.property = property;
                    paced.type = request->target;
                    paced.started = Clock::now();
                    hostileOwnerNotify(c, request, property);
                } else if (mode == HostileOwnerMode::incr) {
                    // Announces a large text in pieces, then never sends the first piece.
                    const std::uint32_t size = 16u * 1024u * 1024u;
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, incremental, 32, 1,
                                        &size);
                    hostileOwnerNotify(c, request, property);
                }
                // "targets": the request for the text itself is left unanswered.
                xcb_flush(c);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c))
            return 1;
        int wait = -1;
        if (retakeMs > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextTake - Clock::now()).count();
            if (left <= 0) {
                take();
                nextTake = Clock::now() + std::chrono::milliseconds(retakeMs);
                continue;
            }
            wait = int(left);
        }
        pollfd readable{fd, POLLIN, 0};
        ::poll(&readable, 1, wait);
    }
}
