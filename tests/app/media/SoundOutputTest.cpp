/*
 * Drives a SoundOutput over a fake audio server whose replies arrive only when a test calls
 * answer(), so each test decides when a question is settled. The usual path is to put a device in
 * audio.sink, start an operation on sound, answer it, and then read the sound's state and the
 * writes the fake recorded. A refresh needs one answer, while setting volume or mute needs two
 * when an output exists: one for the look-up and one for the refresh that follows the write.
 * Checks made before the answers would still see the earlier state.
 */
#include "support/FakeAudioDevices.h"

#include "media/SoundOutput.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using namespace quorvelle;
using namespace testing_support;

namespace sound_output_test {

// The last flag is the one hasVolume() reports; the "Dummy" device in the tests passes false
// there.
AudioDevice speakers(double volume, bool muted = false, QString description = QStringLiteral("Built-in Audio"))
{
    return AudioDevice{QStringLiteral("alsa_output.pci"), std::move(description), muted, volume, true, true};
}

class SoundOutputTest : public testing::Test {
protected:
    void refreshed()
    {
        sound.refresh();
        audio.answer();
    }
    // An operation, answered the way the server answers: its look-up, then its refresh.
    void answeredTwice()
    {
        audio.answer();
        audio.answer();
    }

    // Must be declared before sound, which is built on it: members are constructed in this order
    // and destroyed in reverse.
    FakeAudioDevices audio;
    SoundOutput sound{audio};
};

TEST_F(SoundOutputTest, ARefreshReadsNameVolumeAndMuteAndIgnoresTinyVolumeChanges)
{
    audio.sink = speakers(0.5);
    refreshed();
    ASSERT_FLOAT_EQ(sound.volume(), 0.5f);
    struct Case {
        const char* what;
        AudioDevice device;
        float volume;
        bool muted;
        bool hasVolume;
        const char* name;
    };
    // Each row follows the one before it.
    const Case cases[] = {
        {"0.503 after 0.5 is not taken", speakers(0.503), 0.5f, false, true, "Built-in Audio"},
        {"0.505 after 0.5 is not taken either", speakers(0.505), 0.5f, false, true, "Built-in Audio"},
        {"0.51 is", speakers(0.51), 0.51f, false, true, "Built-in Audio"},
        {"muted", speakers(0.51, true), 0.51f, true, true, "Built-in Audio"},
        {"no description: Speakers", speakers(0.51, false, QStringLiteral("  ")), 0.51f, false, true, "Speakers"},
        {"no volume: the last one stays", AudioDevice{"null", "Dummy", false, 0.0, true, false}, 0.51f, false, false, "Dummy"},
        {"a volume again", speakers(0.2), 0.2f, false, true, "Built-in Audio"},
    };
    // One SoundOutput goes through all rows, so a skipped reading leaves the older value as the
    // base: 0.505 is compared with 0.5, not with 0.503, and its step of 0.005 is ignored, while
    // 0.51 is a step of 0.01 and is taken.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio.sink = c.device;
        refreshed();
        EXPECT_FLOAT_EQ(sound.volume(), c.volume);
        EXPECT_EQ(sound.isMuted(), c.muted);
        EXPECT_EQ(sound.hasVolume(), c.hasVolume);
        EXPECT_EQ(sound.deviceName(), c.name);
    }

    // No default output: nothing changes, nothing is announced.
    QSignalSpy volumeSpy(&sound, &SoundOutput::volumeChanged);
    // The spies start after the table, so the changes its rows made are not counted.
    QSignalSpy nameSpy(&sound, &SoundOutput::deviceNameChanged);
    audio.sink.reset();
    refreshed();
    EXPECT_FLOAT_EQ(sound.volume(), 0.2f);
    EXPECT_EQ(sound.deviceName(), "Built-in Audio");
    // The same reading twice announces nothing.
    audio.sink = speakers(0.2);
    refreshed();
    EXPECT_EQ(volumeSpy.count(), 0);
    EXPECT_EQ(nameSpy.count(), 0);
}

TEST_F(SoundOutputTest, SetVolumeClampsWritesUnmutesWhenRaisedAndRefreshes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        bool muted;
        double value;
        double written;
        bool unmuted;
    };
    const Case cases[] = {
        {"1.5 writes 1", false, 1.5, 1.0, false},
        {"-0.2 writes 0", false, -0.2, 0.0, false},
        {"not a number writes 0", false, nan, 0.0, false},
        // A click at x = 64 on the 128-point bar.
        {"half", false, 64.0 / 128, 0.5, false},
        {"a click left of the bar", false, -5.0 / 128, 0.0, false},
        {"a click right of the bar", false, 500.0 / 128, 1.0, false},
        {"raising a muted output unmutes it", true, 0.3, 0.3, true},
        {"0 on a muted output leaves it muted", true, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio.sink = speakers(0.7, c.muted);
        refreshed();
        // Drops earlier writes, because first() and size() below must speak of this row alone.
        audio.writes.clear();
        sound.setVolume(c.value);
        answeredTwice();
        ASSERT_GE(audio.writes.size(), 1);
        EXPECT_EQ(audio.writes.first().what, "volume");
        EXPECT_EQ(audio.writes.first().name, "alsa_output.pci");
        EXPECT_DOUBLE_EQ(audio.writes.first().value, c.written);
        // Unmuting is a second write, "mute" with value 0, after the volume. For 0.3 on a muted
        // output the list is volume 0.3, then mute 0; for 0 it is the volume alone.
        const bool unmuteWritten = audio.writes.size() == 2 && audio.writes.last().what == "mute"
            && audio.writes.last().value == 0.0;
        EXPECT_EQ(unmuteWritten, c.unmuted);
        EXPECT_EQ(audio.writes.size(), c.unmuted ? 2 : 1);
        // The refresh after the write shows what the output holds now.
        EXPECT_FLOAT_EQ(sound.volume(), float(c.written));
        EXPECT_EQ(sound.isMuted(), c.muted && !c.unmuted);
    }
}

TEST_F(SoundOutputTest, WithoutAnOutputNothingIsWrittenOrRefreshed)
{
    sound.setVolume(0.5);
    sound.setMuted(true);
    // answer() returns how many questions it settled: here the two look-ups, one for each setter.
    EXPECT_EQ(audio.answer(), 2);
    EXPECT_EQ(audio.answer(), 0) << "no refresh follows";
    EXPECT_TRUE(audio.writes.isEmpty());

    // An output without a volume is still written to, and still shows none.
    audio.sink = AudioDevice{"null", "Dummy", false, 0.0, true, false};
    sound.setVolume(0.5);
    answeredTwice();
    ASSERT_EQ(audio.writes.size(), 1);
    EXPECT_FALSE(sound.hasVolume());

    audio.writes.clear();
    audio.sink = speakers(0.4);
    sound.setMuted(true);
    answeredTwice();
    ASSERT_EQ(audio.writes.size(), 1);
    EXPECT_EQ(audio.writes.first().what, "mute");
    EXPECT_TRUE(sound.isMuted());
}

TEST_F(SoundOutputTest, OneQuestionAtATimeAndOneAskedMeanwhileFollows)
{
    audio.sink = speakers(0.4);
    sound.refresh();
    sound.refresh();
    sound.refresh();
    EXPECT_EQ(audio.sinkQuestions, 1);
    audio.sink = speakers(0.9);
    audio.answer();
    // The refreshes asked meanwhile are asked once more, after the answer.
    EXPECT_EQ(audio.sinkQuestions, 2);
    audio.answer();
    EXPECT_FLOAT_EQ(sound.volume(), 0.9f);
    // Three refreshes cost two questions: the first goes out at once, the other two merge into one
    // follow-up, and nothing is left over.
    EXPECT_EQ(audio.answer(), 0);
}

} // namespace sound_output_test
