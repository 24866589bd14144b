// Owns the desktop's clipboard as another program would, until it loses it or is ended. A test
// program only.
//
//   clipboard_owner secret <text>   offers the text with the password managers' "secret" hint
//   clipboard_owner silent          takes the clipboard and never answers a request for it
//   clipboard_owner files <path>... offers the files as a file manager copies them: text/uri-list
//                                   (each path's bytes escaped, whatever they are),
//                                   x-special/gnome-copied-files, and the paths as text, one a line
//   clipboard_owner gnome-files <path>...  the same without text/uri-list, as some file managers
//
// Prints "owner" once the clipboard is taken.
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int silent()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_intern_atom_reply_t* clipboard
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr);
    if (!clipboard)
        return 1;
    xcb_set_selection_owner(c, window, clipboard->atom, XCB_CURRENT_TIME);
    std::free(clipboard);
    xcb_flush(c);
    std::printf("owner\n");
    std::fflush(stdout);
    // Requests arrive and are left unanswered.
    while (xcb_generic_event_t* event = xcb_wait_for_event(c))
        std::free(event);
    xcb_disconnect(c);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "silent") == 0)
        return silent();
    const bool gnomeOnly = argc >= 3 && std::strcmp(argv[1], "gnome-files") == 0;
    const bool files = gnomeOnly || (argc >= 3 && std::strcmp(argv[1], "files") == 0);
    if (argc < 3 || (std::strcmp(argv[1], "secret") != 0 && !files)) {
        std::fprintf(stderr, "usage: clipboard_owner secret <text> | silent | files <path>... | gnome-files <path>...\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    auto* data = new QMimeData;
    if (files) {
        // The URIs from the paths' bytes, as file managers write them: a name need not be UTF-8,
        // and QUrl would take it as text.
        QByteArray uris;
        QStringList paths;
        QByteArray copied = "copy";
        for (int i = 2; i < argc; ++i) {
            paths.append(QString::fromLocal8Bit(argv[i]));
            const QByteArray uri = "file://" + QByteArray(argv[i]).toPercentEncoding("/");
            uris += uri + "\r\n";
            copied += '\n' + uri;
        }
        if (!gnomeOnly)
            data->setData(QStringLiteral("text/uri-list"), uris);
        data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
        data->setText(paths.join(QLatin1Char('\n')));
    } else {
        data->setText(QString::fromLocal8Bit(argv[2]));
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data, QClipboard::Clipboard);
    QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    std::printf("owner\n");
    std::fflush(stdout);
    return app.exec();
}
