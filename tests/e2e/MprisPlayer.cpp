// A stand-in music player for the end-to-end tests: takes org.mpris.MediaPlayer2.<name> on the
// session bus and answers the MPRIS properties of a player with a playlist of "title/artist" pairs.
// PlayPause flips between Playing and Paused, Next moves to the following track (wrapping); each
// call it receives is appended to the record file, one method name a line. It starts playing, or
// paused with --paused.
//   mpris_player [--paused] <name> <identity> <record file> <title/artist>...
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>
#include <QtDBus/QDBusVirtualObject>

#include <cstdio>

namespace {

const QString mprisPlayerRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString mprisPlayerPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Receives the raw messages sent to its object path, with no slots or adaptors in between. The
// calls change m_playing and m_current, and the property maps are built from these two for every
// request, so a client sees a change when it next asks.
class MprisPlayer : public QDBusVirtualObject {
public:
    MprisPlayer(QString identity, QString record, QList<QPair<QString, QString>> tracks, bool playing)
        : m_identity(std::move(identity))
        , m_record(std::move(record))
        , m_tracks(std::move(tracks))
        , m_playing(playing)
    {
    }

    // Describes no interfaces, so a client has to know the members it calls beforehand.
    QString introspect(const QString&) const override { return {}; }

    // The result tells QtDBus whether the message was dealt with; on false it answers the caller
    // with an error of its own. Each branch therefore returns what send() reports.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (message.interface() == QStringLiteral("org.freedesktop.DBus.Properties")) {
            // Get and GetAll both carry the interface name as their first argument. A missing or
            // unknown one selects the empty map: GetAll then answers with no properties, while Get
            // answers with an error.
            const QString interface = message.arguments().value(0).toString();
            const QVariantMap map = interface == mprisPlayerRoot ? rootProperties()
                : interface == mprisPlayerPlayer                 ? playerProperties()
                                                                 : QVariantMap{};
            if (member == QStringLiteral("GetAll"))
                return connection.send(message.createReply(QVariant::fromValue(map)));
            if (member == QStringLiteral("Get")) {
                const QString name = message.arguments().value(1).toString();
                if (!map.contains(name))
                    return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                                    QStringLiteral("no such property")));
                // Get is declared to return a variant, so the value is wrapped in QDBusVariant;
                // sent bare, it would arrive with a different signature.
                return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(map.value(name)))));
            }
            // Set ends here, so properties cannot change the player's state.
            return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                                            QStringLiteral("read-only")));
        }
        // Recorded before the reply goes out, so a caller that has its answer can already find the
        // line in the file. Property requests have returned above and leave no line.
        record(member);
        // Next keeps the playing state and wraps by the remainder: with three tracks, index 2
        // becomes (2 + 1) % 3 = 0. Any other member, such as Pause, changes nothing but is still
        // recorded and gets an empty reply.
        if (member == QStringLiteral("PlayPause"))
            m_playing = !m_playing;
        else if (member == QStringLiteral("Next"))
            m_current = (m_current + 1) % int(m_tracks.size());
        return connection.send(message.createReply());
    }

private:
    QVariantMap rootProperties() const
    {
        return {{QStringLiteral("Identity"), m_identity}, {QStringLiteral("CanQuit"), false}, {QStringLiteral("CanRaise"), false}};
    }
    QVariantMap playerProperties() const
    {
        const auto& track = m_tracks.at(m_current);
        // The track id is derived from the index, so it differs even between two entries with the
        // same title and artist. The artist goes out as a list, the type MPRIS gives that field.
        const QVariantMap metadata{{QStringLiteral("mpris:trackid"), QStringLiteral("/track/%1").arg(m_current)},
                                   {QStringLiteral("xesam:title"), track.first},
                                   {QStringLiteral("xesam:artist"), QStringList{track.second}}};
        return {{QStringLiteral("PlaybackStatus"), m_playing ? QStringLiteral("Playing") : QStringLiteral("Paused")},
                {QStringLiteral("Metadata"), metadata},
                {QStringLiteral("CanPlay"), true},
                {QStringLiteral("CanPause"), true},
                {QStringLiteral("CanGoNext"), true}};
    }
    void record(const QString& member) const
    {
        // Opened and closed for each call, so the line is not left in a buffer while the player
        // runs on. If the file cannot be opened, the call is answered all the same.
        QFile file(m_record);
        if (file.open(QIODevice::Append))
            file.write(member.toUtf8() + '\n');
    }

    QString m_identity;
    QString m_record;
    QList<QPair<QString, QString>> m_tracks;
    // Index into m_tracks, from 0 to size - 1. It relies on a playlist that is not empty, which
    // main() ensures.
    int m_current = 0;
    bool m_playing;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool paused = !args.isEmpty() && args.first() == QStringLiteral("--paused");
    if (paused)
        args.removeFirst();
    // Name, identity, record file and at least one track: without a track, Next would divide by
    // zero.
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: mpris_player [--paused] <name> <identity> <record file> <title/artist>...\n");
        return 2;
    }
    QList<QPair<QString, QString>> tracks;
    // Splits at the first slash: "a/b/c" gives the title "a" and the artist "b/c", and a pair
    // without a slash gets an empty artist.
    for (const QString& pair : args.mid(3))
        tracks.append({pair.section(QLatin1Char('/'), 0, 0), pair.section(QLatin1Char('/'), 1)});
    MprisPlayer player(args[1], args[2], tracks, !paused);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is in place before the name is taken, so a client that waits for the name to
    // appear finds the player behind it.
    if (!bus.isConnected() || !bus.registerVirtualObject(QStringLiteral("/org/mpris/MediaPlayer2"), &player)
        || !bus.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + args[0])) {
        std::fprintf(stderr, "cannot take the player's name on the session bus\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
