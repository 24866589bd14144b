/*
 * Checks MicrophoneModel against in-memory audio devices and user defaults, with no sound server
 * running. The model's questions wait in the fake until a test calls audio.answer(), so a test
 * decides what the device looks like when each answer is given. Writes are recorded by the fake
 * and also change its device, which lets the following refresh read them back.
 */
#include "support/FakeAudioDevices.h"
#include "support/FakeUserDefaults.h"

#include "media/MicrophoneModel.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorvelle;
using namespace testing_support;

namespace microphone_model_test {

// The last two flags say that the mute switch and the volume can be set; with a switch present,
// the volume plays no part in the muted state.
AudioDevice muteSwitch(bool muted, double volume = 0.8)
{
    return AudioDevice{QStringLiteral("alsa_input.usb"), QStringLiteral("USB Microphone"), muted, volume, true, true};
}

// With no mute switch to set, isMuted stays false here and the model has to work out the muted
// state from the volume.
AudioDevice volumeOnly(double volume)
{
    return AudioDevice{QStringLiteral("alsa_input.volume"), QStringLiteral("Headset"), false, volume, false, true};
}

class MicrophoneModelTest : public testing::Test {
protected:
    // Refreshes and lets the server answer.
    void refreshed()
    {
        model.refresh();
        audio.answer();
    }
    // A click, answered the way the server answers: the toggle's question, then its refresh.
    void toggled()
    {
        model.toggleMute();
        audio.answer();
        audio.answer();
    }

    // Declared before the model, which takes both in its constructor, so they are built first and
    // destroyed last.
    FakeAudioDevices audio;
    FakeUserDefaults defaults;
    MicrophoneModel model{audio, defaults};
};

// The threshold is 0.001 and lies on the unmuted side: 0.0005 reads as muted, exactly 0.001 does
// not. It applies when no mute switch can be set; a switch that is off reads as unmuted even at
// volume 0.
TEST_F(MicrophoneModelTest, ReadsTheDefaultInputAndMutedBelowTheThreshold)
{
    struct Case {
        const char* what;
        AudioDevice device;
        bool muted;
        bool canMute;
        QString name;
    };
    const Case cases[] = {
        {"mute switch on", muteSwitch(true, 0.9), true, true, QStringLiteral("USB Microphone")},
        {"mute switch off at volume 0", muteSwitch(false, 0), false, true, QStringLiteral("USB Microphone")},
        {"volume only, 0.0005", volumeOnly(0.0005), true, true, QStringLiteral("Headset")},
        {"volume only, exactly 0.001", volumeOnly(0.001), false, true, QStringLiteral("Headset")},
        {"volume 0, nothing settable", AudioDevice{QStringLiteral("x"), QStringLiteral("Fixed"), false, 0, false, false},
         true, false, QStringLiteral("Fixed")},
        {"no name", AudioDevice{QStringLiteral("x"), QStringLiteral("  "), false, 1, true, true}, false, true,
         QStringLiteral("Microphone")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio.source = c.device;
        refreshed();
        EXPECT_TRUE(model.hasDevice());
        EXPECT_EQ(model.isMuted(), c.muted);
        EXPECT_EQ(model.canMute(), c.canMute);
        EXPECT_EQ(model.deviceName(), c.name);
    }
}

TEST_F(MicrophoneModelTest, NoDeviceKeepsTheLastStateAndAToggleDoesNothing)
{
    audio.source = muteSwitch(true);
    refreshed();
    audio.source.reset();
    QSignalSpy muted(&model, &MicrophoneModel::isMutedChanged);
    QSignalSpy has(&model, &MicrophoneModel::hasDeviceChanged);
    refreshed();
    EXPECT_FALSE(model.hasDevice());
    EXPECT_TRUE(model.isMuted());
    EXPECT_EQ(model.deviceName(), QStringLiteral("USB Microphone"));
    EXPECT_EQ(has.count(), 1);
    EXPECT_EQ(muted.count(), 0);

    const int asked = audio.questions;
    model.toggleMute();
    audio.answer();
    EXPECT_TRUE(audio.writes.isEmpty());
    EXPECT_EQ(audio.questions, asked + 1) << "only the toggle's own question, no refresh";
}

TEST_F(MicrophoneModelTest, AMuteSwitchIsFlippedAndTheVolumeLeftAlone)
{
    audio.source = muteSwitch(false, 0.7);
    refreshed();
    toggled();
    ASSERT_EQ(audio.writes.size(), 1);
    EXPECT_EQ(audio.writes[0].what, QStringLiteral("mute"));
    EXPECT_EQ(audio.writes[0].value, 1.0);
    EXPECT_TRUE(model.isMuted());
    toggled();
    EXPECT_FALSE(model.isMuted());
    EXPECT_EQ(audio.source->volume, 0.7);
    // The restore volume belongs to the volume-only path; a device with a switch must leave it
    // unset.
    EXPECT_FALSE(defaults.contains(QStringLiteral("micMuteRestoreVolume")));
}

TEST_F(MicrophoneModelTest, AVolumeOnlyDeviceIsMutedToZeroAndItsVolumePutBack)
{
    audio.source = volumeOnly(0.6);
    refreshed();
    toggled();
    // The first toggle saves 0.6 as well as writing 0, since the device no longer holds the old
    // volume afterwards; the second toggle reads it back.
    EXPECT_DOUBLE_EQ(defaults.doubleValue(QStringLiteral("micMuteRestoreVolume")), 0.6);
    EXPECT_EQ(audio.source->volume, 0.0);
    EXPECT_TRUE(model.isMuted());
    toggled();
    EXPECT_DOUBLE_EQ(audio.source->volume, 0.6);
    EXPECT_FALSE(model.isMuted());
}

TEST_F(MicrophoneModelTest, AToggleFollowsTheLastRefreshNotTheDevice)
{
    audio.source = muteSwitch(false);
    refreshed();
    // Muted in another application since the last refresh: the click still means "mute".
    audio.source->isMuted = true;
    toggled();
    ASSERT_EQ(audio.writes.size(), 1);
    // A toggle that went by the device would write 0.0 here and unmute it.
    EXPECT_EQ(audio.writes[0].value, 1.0);
}

TEST_F(MicrophoneModelTest, ARefreshAskedWhileOneRunsIsAskedAgainAfterIt)
{
    audio.source = muteSwitch(false);
    model.refresh();
    model.refresh();
    model.refresh();
    EXPECT_EQ(audio.answer(), 1) << "one question at a time";
    // Changed after the first answer, so just the second question can bring the muted state.
    audio.source->isMuted = true;
    EXPECT_EQ(audio.answer(), 1) << "the calls made meanwhile become one more question";
    EXPECT_TRUE(model.isMuted());
    EXPECT_EQ(audio.answer(), 0);
}

TEST_F(MicrophoneModelTest, TheRestoreVolumeIsReadSafely)
{
    struct Case {
        const char* what;
        QVariant stored;
        double expected;
    };
    const Case cases[] = {
        {"missing", QVariant(), 1.0},
        {"a float", 0.35, 0.35},
        {"an integer", QVariant::fromValue(qint64(0)), 0.0},
        {"a text", QStringLiteral("0.4"), 1.0},
        {"above 1", 7.5, 1.0},
        {"below 0", -2.0, 0.0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 1.0},
        {"infinite", std::numeric_limits<double>::infinity(), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store each time keeps one case's value from the next; the missing case matches
        // no branch below and leaves the store empty.
        FakeUserDefaults store;
        if (c.stored.userType() == QMetaType::Double)
            store.setDouble(QStringLiteral("micMuteRestoreVolume"), c.stored.toDouble());
        else if (c.stored.userType() == QMetaType::LongLong)
            store.setInteger(QStringLiteral("micMuteRestoreVolume"), c.stored.toLongLong());
        else if (c.stored.userType() == QMetaType::QString)
            store.setString(QStringLiteral("micMuteRestoreVolume"), c.stored.toString());
        EXPECT_DOUBLE_EQ(MicrophoneModel::restoreVolume(store), c.expected);
    }

    // A muted device unmuted with a hand-edited value gets the clamped one.
    audio.source = volumeOnly(0);
    // Volume 0 reads as muted, so the toggle unmutes, and the stored 3.0 reaches the device as
    // 1.0.
    defaults.setDouble(QStringLiteral("micMuteRestoreVolume"), 3.0);
    refreshed();
    toggled();
    EXPECT_DOUBLE_EQ(audio.source->volume, 1.0);
}

} // namespace microphone_model_test
