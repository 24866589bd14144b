// A stand-in desktop notification service for the end-to-end tests: takes the name
// org.freedesktop.Notifications on the session bus and writes every notice it receives to a file,
// one line each: "<replaces-id> <id>\t<application>\t<summary>\t<body>". With a second file it
// also writes each notice's sound there: "<summary>\t<sound-name hint>\t<suppress-sound hint>".
//   notification_host <record file> [sound file]
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>

#include <cstdio>

namespace {

// QtDBus exports the slots under the interface name given in the class info and derives the D-Bus
// signature from their parameter types. Notify has to keep its types and order (susssasa{sv}i), or
// clients' calls would no longer match it.
class Server : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    Server(QString file, QString soundFile)
        : m_file(std::move(file))
        , m_soundFile(std::move(soundFile))
    {
    }

public slots:
    uint Notify(const QString& application, uint replacesID, const QString& /*icon*/, const QString& summary,
                const QString& body, const QStringList& /*actions*/, const QVariantMap& hints, int /*timeout*/)
    {
        // A replacement keeps the id it names and does not advance the counter. A first notice
        // gets 1 and is written as "0 1", its replacement as "1 1", and the next new notice as "0
        // 2".
        const uint id = replacesID != 0 ? replacesID : ++m_last;
        // Written ahead of the main record, so whoever sees a notice there can already read its
        // sound line. A missing sound-name gives an empty field, a missing suppress-sound "false".
        if (!m_soundFile.isEmpty()) {
            QFile sounds(m_soundFile);
            if (sounds.open(QIODevice::Append))
                sounds.write(QStringLiteral("%1\t%2\t%3\n")
                                 .arg(summary, hints.value(QStringLiteral("sound-name")).toString(),
                                     hints.value(QStringLiteral("suppress-sound")).toBool() ? QStringLiteral("true")
                                                                                          : QStringLiteral("false"))
                                 .toUtf8());
        }
        QFile file(m_file);
        // The three texts are filled in by a single arg() call, so a "%4" inside a summary or body
        // stays as it is and is not taken for a placeholder.
        if (file.open(QIODevice::Append))
            file.write(QStringLiteral("%1 %2\t%3\t%4\t%5\n").arg(replacesID).arg(id).arg(application, summary, body).toUtf8());
        return id;
    }
    QStringList GetCapabilities() const { return {QStringLiteral("body"), QStringLiteral("body-markup")}; }
    // Accepts the call so that clients get a reply, but writes nothing and emits no signal.
    void CloseNotification(uint) { }
    // The returned name is the first value of the reply, and the reference parameters follow it in
    // their order.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) const
    {
        vendor = QStringLiteral("tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("notification_host");
    }

private:
    QString m_file;
    QString m_soundFile;
    uint m_last = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 && args.size() != 2) {
        std::fprintf(stderr, "usage: notification_host <record file> [sound file]\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a second argument value(1) is an empty string, which turns the sound record off in
    // Notify.
    Server server(args[0], args.value(1));
    // The checks stop at the first failure, and the name comes last, so no client reaches it
    // before the object is there. Another service holding the name ends the program here.
    if (!bus.isConnected()
        || !bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                               QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "cannot take the notification service's name\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "NotificationHost.moc"
