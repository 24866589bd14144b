#pragma once

#include "platform/SystemSound.h"

struct ca_context;

namespace quorvelle {

// Event sounds through libcanberra, which finds them in the desktop's sound theme and plays them on
// the sound server. The context is made at the first sound, so a session that never plays one
// never connects.
class CanberraSystemSound final : public SystemSound {
public:
    CanberraSystemSound() = default;
    ~CanberraSystemSound() override;
    CanberraSystemSound(const CanberraSystemSound&) = delete;
    CanberraSystemSound& operator=(const CanberraSystemSound&) = delete;

    void play(const QString& eventID) override;

private:
    ca_context* m_context = nullptr;
    bool m_failed = false;
};

} // namespace quorvelle
