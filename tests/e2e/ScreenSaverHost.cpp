// A stand-in screen saver for the end-to-end tests: takes the name org.freedesktop.ScreenSaver on
// the session bus and writes every inhibit and its release to a file, one line each:
// "Inhibit <cookie>\t<application>\t<reason>" and "UnInhibit <cookie>".
//   screensaver_host <record file>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>

#include <cstdio>

namespace {

class ScreenSaverHost : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit ScreenSaverHost(QString file)
        : m_file(std::move(file))
    {
    }

public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        const uint cookie = ++m_last + 1000;
        record(QStringLiteral("Inhibit %1\t%2\t%3\n").arg(cookie).arg(application, reason));
        return cookie;
    }
    void UnInhibit(uint cookie) { record(QStringLiteral("UnInhibit %1\n").arg(cookie)); }

private:
    void record(const QString& line)
    {
        QFile file(m_file);
        if (file.open(QIODevice::Append))
            file.write(line.toUtf8());
    }

    QString m_file;
    uint m_last = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: screensaver_host <record file>\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    ScreenSaverHost host(args[0]);
    if (!bus.isConnected()
        || !bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &host, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"))) {
        std::fprintf(stderr, "cannot take the screen saver's name\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "ScreenSaverHost.moc"
