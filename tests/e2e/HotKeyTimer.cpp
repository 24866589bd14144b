// Presses the bar's hot key (Ctrl+Alt+Super+D) as the keyboard would, through the X server's test
// extension, and times how long the given window takes to map (or unmap), and, shown, until its
// first frame is on the screen: the time a person waits. Timed here rather than from a shell, where
// starting xdotool and polling xwininfo add tens to hundreds of milliseconds of their own on a busy
// machine. A test program only.
//
//   e2e_hot_key_timer <window id> show    prints "<ms to map> <ms to first frame>" ("3.1 24.0")
//   e2e_hot_key_timer <window id> hide    prints "<ms to unmap>"
// and "never" when that did not come within 10 s.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <vector>

namespace {

xcb_keycode_t hotKeyTimerCode(xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
{
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t code = codes ? codes[0] : XCB_NO_SYMBOL;
    std::free(codes);
    return code;
}

// The window's pixels as they are on the screen now; empty when they cannot be had.
std::vector<std::uint8_t> hotKeyTimerPixels(xcb_connection_t* c, xcb_window_t window, std::uint16_t width,
                                            std::uint16_t height)
{
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), nullptr);
    if (!reply)
        return {};
    const std::uint8_t* data = xcb_get_image_data(reply);
    std::vector<std::uint8_t> pixels(data, data + xcb_get_image_data_length(reply));
    std::free(reply);
    return pixels;
}

bool hotKeyTimerViewable(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply
        = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[2], "show") != 0 && std::strcmp(argv[2], "hide") != 0)) {
        std::fprintf(stderr, "usage: e2e_hot_key_timer <window id> show|hide\n");
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const bool show = std::strcmp(argv[2], "show") == 0;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "e2e_hot_key_timer: no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xcb_test_id);
    if (!xtest || !xtest->present) {
        std::fprintf(stderr, "e2e_hot_key_timer: the X server has no test extension\n");
        return 1;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    if (hotKeyTimerViewable(c, window) == show) {
        std::fprintf(stderr, "e2e_hot_key_timer: the window is %s already\n", show ? "shown" : "hidden");
        return 1;
    }
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    std::vector<xcb_keycode_t> keys;
    for (const xcb_keysym_t keysym : {xcb_keysym_t(XK_Control_L), xcb_keysym_t(XK_Alt_L), xcb_keysym_t(XK_Super_L),
                                      xcb_keysym_t(XK_d)})
        keys.push_back(hotKeyTimerCode(symbols, keysym));
    xcb_key_symbols_free(symbols);
    for (const xcb_keycode_t key : keys)
        if (key == XCB_NO_SYMBOL) {
            std::fprintf(stderr, "e2e_hot_key_timer: a key of the combination has no key code\n");
            return 1;
        }

    // The modifiers go down first and are in place before the key that completes the combination.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i)
        xcb_test_fake_input(c, XCB_KEY_PRESS, keys[i], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    xcb_test_fake_input(c, XCB_KEY_PRESS, keys.back(), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        xcb_test_fake_input(c, XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);

    const Clock::time_point deadline = start + std::chrono::seconds(10);
    const std::uint8_t wanted = show ? XCB_MAP_NOTIFY : XCB_UNMAP_NOTIFY;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const bool done = (event->response_type & 0x7f) == wanted;
            std::free(event);
            if (done) {
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                if (!show) {
                    std::printf("%.1f\n", ms);
                    xcb_disconnect(c);
                    return 0;
                }
                // What the window holds when mapped (what was below, or its cleared background)
                // changes with the first frame drawn into it.
                xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
                if (!geometry)
                    break;
                const std::uint16_t width = geometry->width;
                const std::uint16_t height = geometry->height;
                std::free(geometry);
                const std::vector<std::uint8_t> mapped = hotKeyTimerPixels(c, window, width, height);
                while (Clock::now() < deadline) {
                    const std::vector<std::uint8_t> now = hotKeyTimerPixels(c, window, width, height);
                    if (now.empty())
                        break;
                    if (now != mapped) {
                        const double drawn = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                        std::printf("%.1f %.1f\n", ms, drawn);
                        xcb_disconnect(c);
                        return 0;
                    }
                    poll(nullptr, 0, 1);
                }
                std::printf("%.1f never\n", ms);
                xcb_disconnect(c);
                return 1;
            }
        }
        if (xcb_connection_has_error(c))
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        poll(&fd, 1, int(left > 0 ? left : 0));
    }
    std::printf("never\n");
    xcb_disconnect(c);
    return 1;
}
