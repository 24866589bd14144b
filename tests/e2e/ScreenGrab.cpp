// Saves a picture of the X screen (or of a rectangle of it) as a PNG, for the end-to-end scripts;
// with a zoom, each screen pixel becomes a square of that many pixels, so edges can be looked at.
// With --colors it saves nothing and prints how many different colours the rectangle holds (an
// antialiased edge passes through many shades, a jagged one through two or three).
//     e2e_screen_grab <file.png> [x y width height [zoom]]
//     e2e_screen_grab --colors x y width height
// or, to find a control drawn on a dark ground, prints the last x from x0 to x1 on row y whose
// pixel is not dark (nothing when there is none):
//     e2e_screen_grab --last-lit y x0 x1
// or, to tell what a small area shows, prints how many of its pixels are within `tolerance` of a
// colour on each channel:
//     e2e_screen_grab --count-like x y width height red green blue tolerance
// or, to tell whether a window's own content reaches the screen (not covered by another window),
// prints how many of its pixels differ from the screen at its place, and how many it has:
//     e2e_screen_grab --window-shows window-id x y
// or, to find a button of a known colour, prints the screen centre "x y" of the lowest band of rows
// that hold a run of at least `minimum` pixels of that colour (nothing when there is none):
//     e2e_screen_grab --find-band x y width height red green blue tolerance minimum
// --count-like reads a PNG file instead of the screen when `--in file.png` comes first, and
//     e2e_screen_grab --size file.png
// prints the file's "width height" (nothing for a file that is not a picture), so a script checks
// an exported picture the way it checks the screen.
// With --serve it reads commands from its input, one a line, and answers each with one line, so a
// walk that looks at many places many times pays for one start:
//     hold <name> x y width height   grabs the rectangle and keeps it under the name; "ok"
//     differs <name>                 grabs the same rectangle again and prints how many of its
//                                    pixels differ from the kept picture (-1 for an unknown name)
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTextStream>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--size")) {
        const QImage file(args[2]);
        if (file.isNull())
            return 1;
        std::printf("%d %d\n", file.width(), file.height());
        return 0;
    }
    if (args.size() == 2 && args[1] == QLatin1String("--serve")) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return 1;
        struct Kept { QRect rect; QImage image; };
        QHash<QString, Kept> kept;
        QTextStream in(stdin);
        QString line;
        while (in.readLineInto(&line)) {
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.size() == 6 && words[0] == QLatin1String("hold")) {
                const QRect rect(words[2].toInt(), words[3].toInt(), words[4].toInt(), words[5].toInt());
                kept.insert(words[1], {rect, screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage()});
                std::printf("ok\n");
            } else if (words.size() == 2 && words[0] == QLatin1String("differs") && kept.contains(words[1])) {
                const Kept& was = kept[words[1]];
                const QImage now = screen->grabWindow(0, was.rect.x(), was.rect.y(), was.rect.width(), was.rect.height()).toImage();
                int differing = 0;
                for (int y = 0; y < std::min(now.height(), was.image.height()); ++y)
                    for (int x = 0; x < std::min(now.width(), was.image.width()); ++x)
                        differing += (now.pixel(x, y) & 0xffffff) != (was.image.pixel(x, y) & 0xffffff) ? 1 : 0;
                std::printf("%d\n", differing);
            } else {
                std::printf("-1\n");
            }
            std::fflush(stdout);
        }
        return 0;
    }
    // A rectangle of the file (clipped to it), or of the screen.
    QImage file;
    if (args.size() > 3 && args[1] == QLatin1String("--in")) {
        file = QImage(args[2]);
        if (file.isNull())
            return 1;
        args.remove(1, 2);
    }
    const auto rectangle = [&file](int x, int y, int w, int h) {
        if (!file.isNull())
            return file.copy(QRect(x, y, w, h).intersected(file.rect()));
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->grabWindow(0, x, y, w, h).toImage() : QImage();
    };
    if (args.size() == 5 && args[1] == QLatin1String("--last-lit")) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return 1;
        const int y = args[2].toInt(), x0 = args[3].toInt(), x1 = args[4].toInt();
        const QImage row = screen->grabWindow(0, x0, y, x1 - x0 + 1, 1).toImage();
        for (int x = row.width() - 1; x >= 0; --x) {
            if (qGray(row.pixel(x, 0)) > 12) {
                std::printf("%d\n", x0 + x);
                return 0;
            }
        }
        return 0;
    }
    if (args.size() == 10 && args[1] == QLatin1String("--count-like")) {
        const QImage pixels = rectangle(args[2].toInt(), args[3].toInt(), args[4].toInt(), args[5].toInt());
        if (pixels.isNull())
            return 1;
        const QColor want(args[6].toInt(), args[7].toInt(), args[8].toInt());
        const int tolerance = args[9].toInt();
        int count = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                const QColor pixel = pixels.pixelColor(x, y);
                if (std::abs(pixel.red() - want.red()) <= tolerance && std::abs(pixel.green() - want.green()) <= tolerance
                    && std::abs(pixel.blue() - want.blue()) <= tolerance)
                    ++count;
            }
        }
        std::printf("%d\n", count);
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("--window-shows")) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return 1;
        // With a compositor a window's image is its own drawing, whatever covers it on the screen.
        const QImage own = screen->grabWindow(WId(args[2].toULongLong(nullptr, 0))).toImage();
        if (own.isNull())
            return 1;
        const QImage shown = screen->grabWindow(0, args[3].toInt(), args[4].toInt(), own.width(), own.height()).toImage();
        int differing = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x) {
                const QColor a = own.pixelColor(x, y);
                const QColor b = x < shown.width() && y < shown.height() ? shown.pixelColor(x, y) : QColor(Qt::transparent);
                // Fully transparent corners show whatever is below.
                if (a.alpha() < 200)
                    continue;
                if (std::abs(a.red() - b.red()) > 24 || std::abs(a.green() - b.green()) > 24 || std::abs(a.blue() - b.blue()) > 24)
                    ++differing;
            }
        }
        std::printf("%d %d\n", differing, own.width() * own.height());
        return 0;
    }
    if (args.size() == 11 && args[1] == QLatin1String("--find-band")) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return 1;
        const int left = args[2].toInt(), top = args[3].toInt();
        const QImage area = screen->grabWindow(0, left, top, args[4].toInt(), args[5].toInt()).toImage();
        const QColor want(args[6].toInt(), args[7].toInt(), args[8].toInt());
        const int tolerance = args[9].toInt(), minimum = args[10].toInt();
        // Per row, the longest run of matching pixels: where it starts and how long it is.
        struct Run { int start = 0; int length = 0; };
        std::vector<Run> runs(std::size_t(area.height()));
        for (int y = 0; y < area.height(); ++y) {
            int start = 0, length = 0;
            for (int x = 0; x < area.width(); ++x) {
                const QColor pixel = area.pixelColor(x, y);
                const bool like = std::abs(pixel.red() - want.red()) <= tolerance
                    && std::abs(pixel.green() - want.green()) <= tolerance && std::abs(pixel.blue() - want.blue()) <= tolerance;
                length = like ? length + 1 : 0;
                if (length == 1)
                    start = x;
                if (length > runs[std::size_t(y)].length)
                    runs[std::size_t(y)] = {start, length};
            }
        }
        int bottom = area.height() - 1;
        while (bottom >= 0 && runs[std::size_t(bottom)].length < minimum)
            --bottom;
        if (bottom < 0)
            return 0;
        int bandTop = bottom;
        while (bandTop > 0 && runs[std::size_t(bandTop - 1)].length >= minimum)
            --bandTop;
        const Run& middle = runs[std::size_t((bandTop + bottom) / 2)];
        std::printf("%d %d\n", left + middle.start + middle.length / 2, top + (bandTop + bottom) / 2);
        return 0;
    }
    const bool colors = args.size() == 6 && args[1] == QLatin1String("--colors");
    if (args.size() != 2 && args.size() != 6 && args.size() != 7) {
        std::fprintf(stderr, "usage: e2e_screen_grab <file.png> [x y width height [zoom]]\n"
                             "       e2e_screen_grab --colors x y width height\n"
                             "       e2e_screen_grab --last-lit y x0 x1\n"
                             "       e2e_screen_grab [--in file.png] --count-like x y width height red green blue tolerance\n"
                             "       e2e_screen_grab --size file.png\n"
                             "       e2e_screen_grab --find-band x y width height red green blue tolerance minimum\n"
                             "       e2e_screen_grab --window-shows window-id x y\n"
                             "       e2e_screen_grab --serve\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    int x = 0, y = 0, w = -1, h = -1;
    if (args.size() >= 6) {
        x = args[2].toInt();
        y = args[3].toInt();
        w = args[4].toInt();
        h = args[5].toInt();
    }
    const QPixmap picture = screen->grabWindow(0, x, y, w, h);
    if (picture.isNull())
        return 1;
    if (colors) {
        const QImage image = picture.toImage();
        QSet<QRgb> seen;
        for (int row = 0; row < image.height(); ++row)
            for (int column = 0; column < image.width(); ++column)
                seen.insert(image.pixel(column, row) & 0xffffff);
        std::printf("%lld\n", static_cast<long long>(seen.size()));
        return 0;
    }
    const int zoom = args.size() == 7 ? qMax(1, args[6].toInt()) : 1;
    const QPixmap saved = zoom == 1 ? picture : picture.scaled(picture.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return saved.save(args[1], "PNG") ? 0 : 1;
}
