// Drags plain text out of a small window of its own, as another program would, and prints what the
// drop target answered. A test program only.
//
//   drag_source [--quit-at-once] <text>
//
// Prints "ready" once its window is on screen; a press in the window starts the drag (copy or move
// offered, move preferred, as file managers do), and at its end it prints "result copy", "result
// move", "result link" or "result ignore", and quits a few seconds later (or at once, as a program
// that drops its data when the drag is over).
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QDrag>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QRasterWindow>

#include <cstdio>
#include <cstring>

namespace {

class DragSourceWindow final : public QRasterWindow {
public:
    DragSourceWindow(QString text, bool quitAtOnce)
        : m_text(std::move(text))
        , m_quitAtOnce(quitAtOnce)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(), size()), QColor(40, 120, 200));
        if (!m_announced) {
            m_announced = true;
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }

    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setText(m_text);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        const char* name = result == Qt::CopyAction   ? "copy"
                           : result == Qt::MoveAction ? "move"
                           : result == Qt::LinkAction ? "link"
                                                      : "ignore";
        std::printf("result %s\n", name);
        std::fflush(stdout);
        QTimer::singleShot(m_quitAtOnce ? 0 : 3000, qApp, &QCoreApplication::quit);
    }

private:
    QString m_text;
    bool m_quitAtOnce = false;
    bool m_announced = false;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const bool quitAtOnce = argc == 3 && std::strcmp(argv[1], "--quit-at-once") == 0;
    if (argc != 2 && !quitAtOnce) {
        std::fprintf(stderr, "usage: drag_source [--quit-at-once] <text>\n");
        return 2;
    }
    DragSourceWindow window(QString::fromLocal8Bit(argv[argc - 1]), quitAtOnce);
    window.setTitle(QStringLiteral("Drag Source"));
    window.setGeometry(100, 100, 120, 120);
    window.show();
    return app.exec();
}
