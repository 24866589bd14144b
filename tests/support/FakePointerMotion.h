#pragma once

#include "platform/PointerMotion.h"

namespace testing_support {

// Moves reported when the test says so; over our own windows when the test says so.
class FakePointerMotion final : public quorvelle::PointerMotion {
    Q_OBJECT
public:
    [[nodiscard]] bool isOverOwnWindow() const override { return overOwnWindow; }
    [[nodiscard]] bool reportsMovesAnywhere() const override { return watchingAnywhere; }
    // One report of a move.
    void move() { emit moved(); }

    bool overOwnWindow = false;
    bool watchingAnywhere = false;

protected:
    void setWatchingAnywhere(bool watching) override { watchingAnywhere = watching; }
};

} // namespace testing_support
