#pragma once

#include "platform/IdleInhibitor.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <functional>
#include <utility>

namespace testing_support {

// A desktop the test answers: inhibits wait until answer(); records what was asked and let go.
class FakeIdleInhibitor final : public quorvelle::IdleInhibitor {
public:
    void inhibit(const QString& application, const QString& reason, std::function<void(bool)> done) override
    {
        asked.append(application + QStringLiteral(" / ") + reason);
        m_waiting.append(std::move(done));
    }
    void release() override
    {
        ++releases;
        held = false;
    }

    // Answers every waiting inhibit; returns how many there were.
    int answer(bool granted)
    {
        const QList<std::function<void(bool)>> waiting = std::exchange(m_waiting, {});
        for (const auto& done : waiting) {
            held = held || granted;
            done(granted);
        }
        return int(waiting.size());
    }

    QStringList asked;
    int releases = 0;
    bool held = false;

private:
    QList<std::function<void(bool)>> m_waiting;
};

} // namespace testing_support
