#pragma once

#include "platform/AudioDevices.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace testing_support {

// A sound server in memory. Questions wait until the test calls answer(), as a real server's do;
// writes change the device at once, as the server does before it answers a later question.
class FakeAudioDevices final : public quorvelle::AudioDevices {
public:
    struct Write {
        QString name;
        QString what; // "mute" or "volume"
        double value = 0;
    };

    void defaultSource(DeviceAnswer done) override;
    void setSourceMute(const QString& name, bool muted) override;
    void setSourceVolume(const QString& name, double volume) override;
    void defaultSink(DeviceAnswer done) override;
    void setSinkMute(const QString& name, bool muted) override;
    void setSinkVolume(const QString& name, double volume) override;

    // Answers every waiting question with the device as it is now; returns how many there were.
    int answer();

    std::optional<quorvelle::AudioDevice> source;
    std::optional<quorvelle::AudioDevice> sink;
    QList<Write> writes;
    // Questions asked for the source and for the sink.
    int questions = 0;
    int sinkQuestions = 0;

private:
    struct Waiting {
        bool forSink = false;
        DeviceAnswer done;
    };
    QList<Waiting> m_waiting;
};

} // namespace testing_support
