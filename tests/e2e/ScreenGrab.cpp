// Saves a picture of the X screen (or of a rectangle of it) as a PNG, for the end-to-end scripts:
//     e2e_screen_grab <file.png> [x y width height]
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 6) {
        std::fprintf(stderr, "usage: e2e_screen_grab <file.png> [x y width height]\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    int x = 0, y = 0, w = -1, h = -1;
    if (args.size() == 6) {
        x = args[2].toInt();
        y = args[3].toInt();
        w = args[4].toInt();
        h = args[5].toInt();
    }
    const QPixmap picture = screen->grabWindow(0, x, y, w, h);
    return !picture.isNull() && picture.save(args[1], "PNG") ? 0 : 1;
}
