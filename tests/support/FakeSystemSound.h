#pragma once

#include "platform/SystemSound.h"

#include <QtCore/QStringList>

namespace testing_support {

// Records the sounds played, by event name.
class FakeSystemSound final : public quorvelle::SystemSound {
public:
    void play(const QString& eventID) override { played.append(eventID); }

    QStringList played;
};

} // namespace testing_support
