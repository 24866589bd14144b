/*
 * Runs PulseAudioDevices, alone and under MicrophoneModel and SoundOutput, against a pulseaudio
 * process started for each test with null devices and a socket of its own. Changes are made on one
 * side and read on the other: pactl acts as a second client, so a test sees what the server holds
 * rather than what the model believes. Answers come back asynchronously, so the tests wait for
 * them with qWaitFor. The server has to be up and its default device set before a class under test
 * is first asked.
 */
#include "support/FakeUserDefaults.h"

#include "media/MicrophoneModel.h"
#include "media/SoundOutput.h"
#include "platform/linux/PulseAudioDevices.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace pulse_audio_devices_test {

// A private sound server with a null output and a null input ("mic"), its socket in a temp folder.
class PulseAudioDevicesTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        pactlPath = QStandardPaths::findExecutable(QStringLiteral("pactl"));
        if (daemon.isEmpty() || pactlPath.isEmpty())
            GTEST_SKIP() << "pulseaudio or pactl is not installed";
        socket = dir.filePath(QStringLiteral("native"));
        // Home, runtime and config folders all point into the temp folder, so the server neither
        // reads nor changes the sound settings of the user running the tests.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment = env;
        startServer();
        pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")});
        audio = std::make_unique<PulseAudioDevices>(QStringLiteral("unix:") + socket);
    }
    void startServer()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        // A killed server leaves its socket file behind. Left there, it would end the wait below
        // before the new server listens.
        QFile::remove(socket);
        server.setProcessEnvironment(environment);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.setStandardOutputFile(QProcess::nullDevice());
        server.setStandardErrorFile(dir.filePath(QStringLiteral("server.log")));
        // Without the default script (-n), only the modules listed here are loaded. --daemonize=no
        // keeps the server a child of this QProcess, so that kill() and terminate() reach it, and
        // an idle time of -1 stops it from leaving when no client is connected.
        server.start(daemon, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                              QStringLiteral("--use-pid-file=false"),
                              QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket,
                              QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=out sink_properties=device.description=Test_Out"),
                              QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=wide channels=8"),
                              QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=mono channels=1"),
                              QStringLiteral("-L"), QStringLiteral("module-null-source source_name=mic description=Test_Mic")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(socket); }, 10'000));
    }
    void TearDown() override
    {
        audio.reset();
        server.terminate();
        server.waitForFinished(3000);
    }

    // Blocks until pactl has finished, so a setting made with it has reached the server when this
    // returns.
    QString pactl(const QStringList& arguments)
    {
        QProcess process;
        process.start(pactlPath, QStringList{QStringLiteral("-s"), QStringLiteral("unix:") + socket} + arguments);
        EXPECT_TRUE(process.waitForFinished(5000));
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // The service's answer, waited for here on the main loop as the tiles never do.
    std::optional<AudioDevice> ask()
    {
        // The outer optional is empty until the callback has run; an empty inner one is the answer
        // that there is no input device.
        std::optional<std::optional<AudioDevice>> answer;
        audio->defaultSource([&](std::optional<AudioDevice> device) { answer = std::move(device); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 3000));
        return answer.value_or(std::nullopt);
    }

    // Declared first, so the folder outlives the server process and the connection that use it.
    QTemporaryDir dir;
    QString socket;
    QString pactlPath;
    QProcessEnvironment environment;
    QProcess server;
    std::unique_ptr<PulseAudioDevices> audio;
};

TEST_F(PulseAudioDevicesTest, TheModelMutesAndUnmutesTheServersSource)
{
    FakeUserDefaults defaults;
    MicrophoneModel model(*audio, defaults);
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.hasDevice(); }, 3000));
    EXPECT_EQ(model.deviceName(), QStringLiteral("Test_Mic"));
    EXPECT_TRUE(model.canMute());
    EXPECT_FALSE(model.isMuted());

    model.toggleMute();
    // The model is waited for first, since its refresh after the write is what ends the wait;
    // pactl then confirms that the server agrees.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.isMuted(); }, 3000));
    EXPECT_EQ(pactl({QStringLiteral("get-source-mute"), QStringLiteral("mic")}), QStringLiteral("Mute: yes"));
    model.toggleMute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isMuted(); }, 3000));
    EXPECT_EQ(pactl({QStringLiteral("get-source-mute"), QStringLiteral("mic")}), QStringLiteral("Mute: no"));

    // Every refresh goes over the one kept connection.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(ask().has_value());
    EXPECT_EQ(audio->connectionsMade(), 1);
}

TEST_F(PulseAudioDevicesTest, TheVolumeIsTheAverageAndWritingItKeepsTheBalance)
{
    // 65536 is 100 % in PulseAudio, so the channels are at 1.0 and 0.5 and average 0.75. Writing
    // 0.375 halves that average, and both channels are halved with it: 32768 and 16384.
    pactl({QStringLiteral("set-source-volume"), QStringLiteral("mic"), QStringLiteral("65536"), QStringLiteral("32768")});
    const auto device = ask();
    ASSERT_TRUE(device);
    EXPECT_NEAR(device->volume, 0.75, 0.001);

    audio->setSourceVolume(QStringLiteral("mic"), 0.375);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pactl({QStringLiteral("get-source-volume"), QStringLiteral("mic")}).contains(QStringLiteral("32768")); }, 3000));
    const QString volume = pactl({QStringLiteral("get-source-volume"), QStringLiteral("mic")});
    EXPECT_TRUE(volume.contains(QStringLiteral("front-left: 32768"))) << volume.toStdString();
    EXPECT_TRUE(volume.contains(QStringLiteral("front-right: 16384"))) << volume.toStdString();
    const auto after = ask();
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->volume, 0.375, 0.001);
}

TEST_F(PulseAudioDevicesTest, AnOutputsMonitorIsNoMicrophone)
{
    // A sink's monitor source replays what that output plays; as the default source it has to
    // count as no device at all.
    pactl({QStringLiteral("set-default-source"), QStringLiteral("out.monitor")});
    EXPECT_FALSE(ask().has_value());
}

TEST_F(PulseAudioDevicesTest, ADeadServerMeansNoDeviceWithinTheLimitAndAServerBackIsFoundAgain)
{
    ASSERT_TRUE(ask().has_value());
    server.kill();
    server.waitForFinished(3000);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(ask().has_value());
    EXPECT_LT(timer.elapsed(), 2000);
    // Asked again at once, the dead server is not connected to again: no device, at once.
    timer.restart();
    EXPECT_FALSE(ask().has_value());
    EXPECT_LT(timer.elapsed(), 1500);

    // A server that comes back is found again a few seconds later, on a new connection.
    startServer();
    pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")});
    // Past the pause before a dead server is tried again: the fixed wait is the rule under test.
    QTest::qWait(3100);
    EXPECT_TRUE(ask().has_value());
    // One connection before the kill and one after the restart; the questions asked in between add
    // none.
    EXPECT_EQ(audio->connectionsMade(), 2);
}

// The sound output over the server, read back with pactl.
class SoundOutputServerTest : public PulseAudioDevicesTest {
protected:
    void SetUp() override
    {
        PulseAudioDevicesTest::SetUp();
        // GTEST_SKIP in the base SetUp only returns from that function, so without this check the
        // rest would run with audio still null.
        if (IsSkipped())
            return;
        pactl({QStringLiteral("set-default-sink"), QStringLiteral("out")});
        sound = std::make_unique<SoundOutput>(*audio);
    }
    void TearDown() override
    {
        // SoundOutput works on *audio, which the base TearDown destroys, so it has to go first.
        sound.reset();
        PulseAudioDevicesTest::TearDown();
    }
    QString sinkVolume(const QString& sink) { return pactl({QStringLiteral("get-sink-volume"), sink}); }
    QString sinkMute(const QString& sink) { return pactl({QStringLiteral("get-sink-mute"), sink}); }
    // Refreshes until the output shows `volume`.
    bool shows(float volume)
    {
        // A change made with pactl is waited for by asking again and again, for up to 5 seconds;
        // the tolerance of 0.001 absorbs the rounding to the server's volume steps.
        return QTest::qWaitFor([&] {
            sound->refresh();
            // The refresh answers on its own connection; it is asked again only after a moment.
            QTest::qWait(20);
            return std::abs(sound->volume() - volume) < 0.001f;
        }, 5000);
    }

    std::unique_ptr<SoundOutput> sound;
};

TEST_F(SoundOutputServerTest, ReadsTheDefaultOutputAndCountsAmplificationAsFull)
{
    pactl({QStringLiteral("set-sink-volume"), QStringLiteral("out"), QStringLiteral("150%")});
    ASSERT_TRUE(shows(1.0f));
    EXPECT_TRUE(sound->hasVolume());
    EXPECT_EQ(sound->deviceName(), "Test_Out");
    EXPECT_FALSE(sound->isMuted());

    // From 150 %, 1.5 clamps to 100 % on every channel.
    sound->setVolume(1.5);
    // The spaces keep the number from matching inside a longer one; pactl prints it once for each
    // channel, so 2 means both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sinkVolume(QStringLiteral("out")).count(QStringLiteral(" 65536 ")) == 2; }, 5000))
        << sinkVolume(QStringLiteral("out")).toStdString();

    // A click at x = 64 on the level bar.
    sound->setVolume(64.0 / 128);
    ASSERT_TRUE(shows(0.5f));
    EXPECT_EQ(sinkVolume(QStringLiteral("out")).count(QStringLiteral(" 32768 ")), 2)
        << sinkVolume(QStringLiteral("out")).toStdString();

    // Every refresh went over the one kept connection.
    EXPECT_EQ(audio->connectionsMade(), 1);
}

TEST_F(SoundOutputServerTest, RaisingAMutedOutputUnmutesItAndTheRefreshAfterAWriteShowsIt)
{
    pactl({QStringLiteral("set-sink-mute"), QStringLiteral("out"), QStringLiteral("1")});
    pactl({QStringLiteral("set-sink-volume"), QStringLiteral("out"), QStringLiteral("20%")});
    sound->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sound->isMuted(); }, 3000));

    // 0 on a muted output leaves it muted.
    sound->setVolume(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sound->volume() == 0.0f; }, 3000));
    EXPECT_EQ(sinkMute(QStringLiteral("out")), "Mute: yes");

    // The one refresh that follows the write already shows it: no refresh of the tile needed.
    sound->setVolume(0.75);
    // Raising the volume above 0 has to clear the mute as well, which setVolume(0) above did not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sound->isMuted(); }, 3000));
    EXPECT_NEAR(sound->volume(), 0.75f, 0.001f);
    EXPECT_EQ(sinkMute(QStringLiteral("out")), "Mute: no");

    sound->setMuted(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sound->isMuted(); }, 3000));
    EXPECT_EQ(sinkMute(QStringLiteral("out")), "Mute: yes");
}

TEST_F(SoundOutputServerTest, EveryChannelCountKeepsItsBalance)
{
    // From one channel to eight; every other channel at half the level of the one before it.
    struct Case {
        const char* sink;
        int channels;
    };
    // The written level is the average, so the channels scale to it. At 40000 and 20000 the
    // average is 30000; 0.25 is 16384, and scaling by 16384 / 30000 gives 21845 and 10923. A
    // single channel goes straight to 16384.
    for (const Case& c : {Case{"mono", 1}, Case{"out", 2}, Case{"wide", 8}}) {
        SCOPED_TRACE(c.sink);
        const QString sink = QString::fromLatin1(c.sink);
        pactl({QStringLiteral("set-default-sink"), sink});
        QStringList levels;
        for (int i = 0; i < c.channels; ++i)
            levels << (i % 2 == 0 ? QStringLiteral("40000") : QStringLiteral("20000"));
        pactl(QStringList{QStringLiteral("set-sink-volume"), sink} + levels);
        // No refresh follows the change of default sink, so the write has to go to the new sink
        // with its own channel count.
        sound->setVolume(0.25);
        const QString high = QStringLiteral(" 21845 ");
        ASSERT_TRUE(QTest::qWaitFor([&] { return sinkVolume(sink).contains(c.channels == 1 ? QStringLiteral(" 16384 ") : high); }, 5000))
            << sinkVolume(sink).toStdString();
        const QString volume = sinkVolume(sink);
        if (c.channels > 1) {
            // Even positions hold the high level: 1 of 2 channels, 4 of 8.
            EXPECT_EQ(volume.count(high), (c.channels + 1) / 2) << volume.toStdString();
            EXPECT_EQ(volume.count(QStringLiteral(" 10923 ")), c.channels / 2) << volume.toStdString();
        }
        ASSERT_TRUE(shows(0.25f));
    }
}

TEST_F(SoundOutputServerTest, AServerThatDiesMidWriteBlocksNothingAndOneBackIsFollowedAgain)
{
    sound->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sound->hasVolume(); }, 3000));
    // A write and a refresh in flight when the server goes.
    QElapsedTimer timer;
    timer.start();
    // These calls straddle the kill: one write and one refresh are started before it and one of
    // each after, and all must return within 200 ms.
    sound->setVolume(0.1);
    sound->refresh();
    server.kill();
    sound->setVolume(0.2);
    sound->refresh();
    EXPECT_LT(timer.elapsed(), 200) << "nothing waits for the server";
    // The QProcess must have finished before startServer() can start it again.
    server.waitForFinished(3000);

    // The connection made again finds the new server; the writes that died hold nothing up.
    startServer();
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("out")});
    pactl({QStringLiteral("set-sink-volume"), QStringLiteral("out"), QStringLiteral("45%")});
    // shows() keeps asking for up to 5 seconds, long enough to outlast the pause before a dead
    // server is tried again.
    EXPECT_TRUE(shows(0.45f)) << sound->volume();
    sound->setVolume(0.6);
    EXPECT_TRUE(shows(0.6f)) << sound->volume();
}

} // namespace pulse_audio_devices_test
