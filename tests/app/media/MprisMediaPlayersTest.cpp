#include "support/PrivateSessionBus.h"

#include "platform/linux/MprisMediaPlayers.h"

#include <QtCore/QElapsedTimer>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusVariant>
#include <QtDBus/QDBusVirtualObject>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace std::chrono_literals;

namespace mpris_media_players_test {

// Long enough for a loaded machine to carry a 100,000-character answer across the bus.
constexpr std::chrono::milliseconds kMprisTestLimit = 2000ms;

// A stand-in player: answers GetAll for the two MPRIS interfaces and records its method calls;
// a silent one answers nothing.
class StandInPlayer : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    // Returning true tells Qt that the message was dealt with; false would make Qt answer with an
    // error. A silent player therefore returns true without a reply, which leaves the caller
    // waiting until its own time limit.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (silent)
            return true;
        if (message.member() == QStringLiteral("GetAll")) {
            const QString interface = message.arguments().value(0).toString();
            const QVariantMap map = interface == QStringLiteral("org.mpris.MediaPlayer2") ? root : player;
            return connection.send(message.createReply(QVariant::fromValue(map)));
        }
        calls.append(message.member());
        return connection.send(message.createReply());
    }

    QVariantMap root;
    QVariantMap player;
    QStringList calls;
    bool silent = false;
};

class MprisMediaPlayersTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::PrivateSessionBus::available())
            GTEST_SKIP() << "dbus-daemon is not installed";
        QString error;
        ASSERT_TRUE(bus.start(&error)) << error.toStdString();
        service = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("stand-in-player")));
        ASSERT_TRUE(service->isConnected());
        // The object is registered before the bus name, so that whoever sees the name can already
        // call the player.
        ASSERT_TRUE(service->registerVirtualObject(QStringLiteral("/org/mpris/MediaPlayer2"), &stand));
        ASSERT_TRUE(service->registerService(QStringLiteral("org.mpris.MediaPlayer2.standin")));
        client = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("mpris-client")));
        players = std::make_unique<MprisMediaPlayers>(*client, kMprisTestLimit);
    }
    void TearDown() override
    {
        // The client goes before its connection and the bus. TearDown also runs after a skipped or
        // failed SetUp, so service may still be null.
        players.reset();
        if (service)
            service->unregisterService(QStringLiteral("org.mpris.MediaPlayer2.standin"));
        bus.stop();
    }

    std::optional<MediaPlayerReading> read()
    {
        // The outer optional tells whether the callback has run, the inner one what it brought, so
        // an answer of nothing is not mistaken for no answer yet.
        std::optional<std::optional<MediaPlayerReading>> answer;
        players->read(QStringLiteral("org.mpris.MediaPlayer2.standin"),
                      [&](std::optional<MediaPlayerReading> reading) { answer = std::move(reading); });
        // 15 seconds is far beyond the client's own limit of 2 seconds, so running out here means
        // that the callback was not called.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 15000));
        return answer.value_or(std::nullopt);
    }

    testing_support::PrivateSessionBus bus;
    StandInPlayer stand;
    std::unique_ptr<QDBusConnection> service;
    std::unique_ptr<QDBusConnection> client;
    std::unique_ptr<MprisMediaPlayers> players;
};

TEST_F(MprisMediaPlayersTest, ListsThePlayersAndReadsOne)
{
    stand.root = {{QStringLiteral("Identity"), QStringLiteral("Stand-in")}, {QStringLiteral("DesktopEntry"), QStringLiteral("standin")}};
    stand.player = {{QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
                    {QStringLiteral("Metadata"), QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("Says")},
                                                             {QStringLiteral("xesam:artist"), QStringList{QStringLiteral("Nils Frahm"), QStringLiteral("Other")}}}}};
    QStringList names;
    players->players([&](QStringList found) { names = found; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !names.isEmpty(); }, 3000));
    EXPECT_EQ(names, QStringList{QStringLiteral("org.mpris.MediaPlayer2.standin")});

    const auto reading = read();
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->identity, QStringLiteral("Stand-in"));
    EXPECT_EQ(reading->desktopEntry, QStringLiteral("standin"));
    EXPECT_EQ(reading->playbackStatus, QStringLiteral("Playing"));
    EXPECT_TRUE(reading->hasTitle);
    EXPECT_EQ(reading->title, QStringLiteral("Says"));
    EXPECT_EQ(reading->artist, QStringLiteral("Nils Frahm"));

    players->command(QStringLiteral("org.mpris.MediaPlayer2.standin"), QStringLiteral("Next"));
    players->command(QStringLiteral("org.mpris.MediaPlayer2.standin"), QStringLiteral("Quit"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stand.calls.isEmpty(); }, 3000));
    // Time for the Quit, which must not reach the player.
    QTest::qWait(100);
    EXPECT_EQ(stand.calls, QStringList{QStringLiteral("Next")});
}

// Bad metadata must not cost the whole reading: one still arrives, and the texts fall back one by
// one. A title of 42 is no title, a plain text is accepted as the artist, and 100,000 characters
// are cut to textLimit.
TEST_F(MprisMediaPlayersTest, BadMetadataGivesEmptyTextsAndHugeTextsAreCut)
{
    struct Case {
        const char* what;
        QVariant metadata;
        bool hasTitle;
        qsizetype titleLength;
        QString artist;
    };
    const Case cases[] = {
        {"missing", QVariant(), false, 0, {}},
        {"not a map", QStringLiteral("nonsense"), false, 0, {}},
        {"title a number, artist a text",
         QVariantMap{{QStringLiteral("xesam:title"), 42}, {QStringLiteral("xesam:artist"), QStringLiteral("Solo")}}, false, 0,
         QStringLiteral("Solo")},
        {"huge", QVariantMap{{QStringLiteral("xesam:title"), QString(100'000, QLatin1Char('x'))},
                             {QStringLiteral("xesam:artist"), QStringList{QString(100'000, QLatin1Char('y'))}}},
         true, MprisMediaPlayers::textLimit, QString(MprisMediaPlayers::textLimit, QLatin1Char('y'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stand.player = {{QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")}};
        // An invalid QVariant stands for a missing key and cannot be sent over the bus, so it is
        // left out of the map.
        if (c.metadata.isValid())
            stand.player.insert(QStringLiteral("Metadata"), c.metadata);
        const auto reading = read();
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->hasTitle, c.hasTitle);
        EXPECT_EQ(reading->title.size(), c.titleLength);
        EXPECT_EQ(reading->artist, c.artist);
    }
}

TEST_F(MprisMediaPlayersTest, APlayerThatNeverAnswersGivesNothingInTime)
{
    stand.silent = true;
    QElapsedTimer timer;
    timer.start();
    // read() also expects the callback to run, so the client has to report nothing by itself once
    // its 2 seconds are over. The bound below allows 5 seconds in all.
    EXPECT_FALSE(read().has_value());
    EXPECT_LT(timer.elapsed(), kMprisTestLimit.count() + 3000);
}

} // namespace mpris_media_players_test
