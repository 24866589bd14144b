#pragma once

#include "platform/Displays.h"

namespace testing_support {

// Screens a test sets; change() plays the platform's screen-change notice.
class FakeDisplays final : public quorvelle::Displays {
    Q_OBJECT
public:
    explicit FakeDisplays(QList<pellandrine::DisplaySnapshot> initial = {{QStringLiteral("Built-in"), true}})
        : screens(std::move(initial))
    {
    }

    [[nodiscard]] QList<pellandrine::DisplaySnapshot> snapshots() const override { return screens; }

    void change(QList<pellandrine::DisplaySnapshot> next)
    {
        screens = std::move(next);
        emit changed();
    }

    QList<pellandrine::DisplaySnapshot> screens;
};

} // namespace testing_support
