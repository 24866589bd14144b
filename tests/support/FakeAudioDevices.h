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

    // Answers every waiting question with the device as it is now; returns how many there were.
    int answer();

    std::optional<quorvelle::AudioDevice> source;
    QList<Write> writes;
    int questions = 0;

private:
    QList<DeviceAnswer> m_waiting;
};

} // namespace testing_support
