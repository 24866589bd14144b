// Helpers of the Screen Notes end-to-end test:
//     e2e_screen_notes_fixture pattern <swap-file>
// shows a window over the whole screen painted green on the left half and magenta on the right;
// once <swap-file> exists the halves change places. Prints "shown" when it is on screen.
//     e2e_screen_notes_fixture close <window id>
// asks the window's owner to close it, as a window manager's close button does (WM_DELETE_WINDOW).
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QRasterWindow>
#include <QtGui/QScreen>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class PatternWindow final : public QRasterWindow {
public:
    bool swapped = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor green(0, 200, 80);
        const QColor magenta(200, 0, 160);
        painter.fillRect(QRect(0, 0, width() / 2, height()), swapped ? magenta : green);
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), swapped ? green : magenta);
    }
};

xcb_atom_t screenNotesFixtureAtom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : 0;
}

int closeWindow(const char* id)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(std::strtoul(id, nullptr, 0));
    event.type = screenNotesFixtureAtom(c, "WM_PROTOCOLS");
    event.data.data32[0] = screenNotesFixtureAtom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent = xcb_send_event_checked(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<const char*>(&event));
    // Waits until the server has carried the request out before hanging up. On a busy machine a
    // message written just before the connection closed was at times never delivered: the server
    // saw the hang-up first and dropped the client with the request unread. (A window manager
    // stays connected, so this is the test's own sending, not something a user meets.)
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(c, sent), &std::free);
    xcb_disconnect(c);
    return error ? 1 : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "close") == 0)
        return closeWindow(argv[2]);
    if (argc != 3 || std::strcmp(argv[1], "pattern") != 0) {
        std::fprintf(stderr, "usage: e2e_screen_notes_fixture pattern <swap-file> | close <window id>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    PatternWindow window;
    window.setTitle(QStringLiteral("Screen Notes Fixture"));
    window.setFlags(Qt::FramelessWindowHint);
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    const QString swapFile = QString::fromLocal8Bit(argv[2]);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (!window.swapped && QFile::exists(swapFile)) {
            window.swapped = true;
            window.update();
        }
    });
    poll.start(100);
    QTimer::singleShot(300, &window, [] {
        std::printf("shown\n");
        std::fflush(stdout);
    });
    return app.exec();
}
