#pragma once

#include "platform/LoginItem.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace testing_support {

// Records every request and answers with `failure` when one is set.
class FakeLoginItem final : public quorvelle::LoginItem {
public:
    // A refused request leaves `enabled` as it was.
    [[nodiscard]] std::optional<QString> setEnabled(bool enabled) override;
    [[nodiscard]] bool isEnabled() const override { return enabled; }

    QList<bool> requests;
    std::optional<QString> failure;
    bool enabled = false;
};

} // namespace testing_support
