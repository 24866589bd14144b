/*
 * Finds media players on the session bus by their name prefix, reads what they are playing and
 * sends them simple commands. Calls do not block: a watcher owned by the object waits for the
 * reply and passes the result to the caller's function. What arrives is checked for its exact type
 * before use, and texts are cut to a limit, because a player can send anything. A failed call is
 * reported as an empty list or as nothing, while a failed command is dropped silently.
 */
#include "MprisMediaPlayers.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCall>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusVariant>

#include <memory>

namespace quorvelle {

namespace {

const QString mprisMediaPlayersPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString mprisMediaPlayersPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString mprisMediaPlayersRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString mprisMediaPlayersPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString mprisMediaPlayersProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// A value received over the bus, with the QDBusVariant layer taken off.
QVariant mprisMediaPlayersPlain(const QVariant& value)
{
    if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        return qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

// A map of a{sv}, or nothing when the value is of another type.
std::optional<QVariantMap> mprisMediaPlayersMap(const QVariant& value)
{
    const QVariant plain = mprisMediaPlayersPlain(value);
    if (plain.userType() == QMetaType::QVariantMap)
        return plain.toMap();
    if (plain.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const auto argument = qvariant_cast<QDBusArgument>(plain);
    // The signature has to be checked before extracting, since the >> below returns no error when
    // the content is of another type.
    if (argument.currentSignature() != QLatin1String("a{sv}"))
        return std::nullopt;
    QVariantMap map;
    argument >> map;
    return map;
}

// A value that is not a text gives an empty string, with no conversion of numbers or lists. A text
// of 450 characters comes back as its first 300.
QString mprisMediaPlayersText(const QVariant& value)
{
    const QVariant plain = mprisMediaPlayersPlain(value);
    if (plain.userType() != QMetaType::QString)
        return {};
    return plain.toString().left(MprisMediaPlayers::textLimit);
}

// Accepts a plain text, a string list, or a list still in its bus form with the signature "as". A
// list of "A" and "B" gives "A"; an empty list or any other type gives an empty string.
QString mprisMediaPlayersFirstText(const QVariant& value)
{
    const QVariant plain = mprisMediaPlayersPlain(value);
    if (plain.userType() == QMetaType::QString)
        return mprisMediaPlayersText(plain);
    if (plain.userType() == QMetaType::QStringList) {
        const QStringList list = plain.toStringList();
        return list.isEmpty() ? QString() : list.first().left(MprisMediaPlayers::textLimit);
    }
    if (plain.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto argument = qvariant_cast<QDBusArgument>(plain);
        if (argument.currentSignature() != QLatin1String("as"))
            return {};
        QStringList list;
        argument >> list;
        return list.isEmpty() ? QString() : list.first().left(MprisMediaPlayers::textLimit);
    }
    return {};
}

// Calls GetAll on one interface of the player; `done` gets the map, or nothing.
void mprisMediaPlayersGetAll(const QDBusConnection& bus, const QString& busName, const QString& interface, int timeout,
                             QObject* context, std::function<void(std::optional<QVariantMap>)> done)
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(busName, mprisMediaPlayersPath, mprisMediaPlayersProperties, QStringLiteral("GetAll"));
    message << interface;
    // The watcher is a child of context: if context goes first, the watcher goes with it and done
    // is never called.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeout), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         const QDBusMessage reply = call->reply();
                         // A timeout arrives here as an error message, so a silent player ends in
                         // the same branch as one that refuses.
                         if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                             done(std::nullopt);
                             return;
                         }
                         done(mprisMediaPlayersMap(reply.arguments().first()));
                     });
}

} // namespace

MprisMediaPlayers::MprisMediaPlayers(QDBusConnection bus, std::chrono::milliseconds limit, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_limit(limit)
{
}

// The answer comes later, through done, even when the bus reports an error; the list is then
// empty.
void MprisMediaPlayers::players(PlayersAnswer done)
{
    const QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, int(m_limit.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [done = std::move(done)](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QStringList> reply = *call;
        QStringList names;
        if (!reply.isError()) {
            // The name must go on after the prefix: org.mpris.MediaPlayer2.one is kept, the bare
            // prefix is not.
            for (const QString& name : reply.value())
                if (name.startsWith(mprisMediaPlayersPrefix) && name.size() > mprisMediaPlayersPrefix.size())
                    names.append(name);
        }
        // Sorted, so that the order does not depend on how the bus lists its names.
        names.sort();
        done(names);
    });
}

// Metadata that is not a map leaves the reading untouched.
void MprisMediaPlayers::readMetadata(const QVariant& metadata, MediaPlayerReading& reading)
{
    const auto map = mprisMediaPlayersMap(metadata);
    if (!map)
        return;
    // Without this key, hasTitle and title keep the values they came with. A title of another type
    // sets hasTitle to false, whereas an empty text sets it to true with an empty title, so the
    // two cases can be told apart.
    if (map->contains(QStringLiteral("xesam:title"))) {
        const QVariant title = mprisMediaPlayersPlain(map->value(QStringLiteral("xesam:title")));
        reading.hasTitle = title.userType() == QMetaType::QString;
        reading.title = mprisMediaPlayersText(title);
    }
    // A missing key yields an invalid value, which ends as an empty artist.
    reading.artist = mprisMediaPlayersFirstText(map->value(QStringLiteral("xesam:artist")));
}

// Makes two calls in sequence, the second only after the first has succeeded. Each has its own
// timeout, so with the default limit of 1000 ms an answer can take about two seconds.
void MprisMediaPlayers::read(const QString& busName, ReadingAnswer done)
{
    const int timeout = int(m_limit.count());
    // The player's state first, then its name and desktop entry; both bounded.
    mprisMediaPlayersGetAll(
        m_bus, busName, mprisMediaPlayersPlayer, timeout, this,
        [this, busName, timeout, done = std::move(done)](std::optional<QVariantMap> player) mutable {
            // Without the player's state there is nothing to show, so the second call is skipped.
            if (!player) {
                done(std::nullopt);
                return;
            }
            MediaPlayerReading reading;
            reading.playbackStatus = mprisMediaPlayersText(player->value(QStringLiteral("PlaybackStatus")));
            readMetadata(player->value(QStringLiteral("Metadata")), reading);
            mprisMediaPlayersGetAll(m_bus, busName, mprisMediaPlayersRoot, timeout, this,
                                    [reading, done = std::move(done)](std::optional<QVariantMap> root) mutable {
                                        // The name and desktop entry are extras: if this call
                                        // fails, the reading is still delivered with both left
                                        // unset.
                                        if (root) {
                                            reading.identity = mprisMediaPlayersText(root->value(QStringLiteral("Identity")));
                                            reading.desktopEntry
                                                = mprisMediaPlayersText(root->value(QStringLiteral("DesktopEntry")));
                                        }
                                        done(reading);
                                    });
        });
}

void MprisMediaPlayers::command(const QString& busName, const QString& method)
{
    // Only the two commands the tile has; the name is never taken from elsewhere.
    if (method != QLatin1String("PlayPause") && method != QLatin1String("Next"))
        return;
    // Keeps the command from reaching a bus name outside the MPRIS range.
    if (!busName.startsWith(mprisMediaPlayersPrefix))
        return;
    const QDBusMessage message = QDBusMessage::createMethodCall(busName, mprisMediaPlayersPath, mprisMediaPlayersPlayer, method);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, int(m_limit.count())), this);
    // The reply is not looked at; the watcher exists only to delete itself when the call ends.
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

} // namespace quorvelle
