#pragma once

#include <QtCore/QAnimationDriver>
#include <QtCore/QCoreApplication>

namespace testing_support {

// Drives every Qt Quick animation of the process by hand, so a test can read an animated value at
// an exact time. Installed for its lifetime; nothing may be rendered meanwhile (a window's render
// loop brings its own driver).
class ManualAnimationDriver final : public QAnimationDriver {
public:
    ManualAnimationDriver() { install(); }
    ~ManualAnimationDriver() override { uninstall(); }

    [[nodiscard]] qint64 elapsed() const override { return m_elapsed; }

    // Lets animations that were just started register, then moves time on in 16 ms frames.
    void step(int milliseconds)
    {
        QCoreApplication::processEvents();
        while (milliseconds > 0) {
            const int frame = qMin(16, milliseconds);
            m_elapsed += frame;
            milliseconds -= frame;
            advance();
            QCoreApplication::processEvents();
        }
    }

private:
    qint64 m_elapsed = 0;
};

} // namespace testing_support
