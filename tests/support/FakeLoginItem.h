#pragma once

#include "platform/LoginItem.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace testing_support {

// Records every request and answers with `failure` when one is set.
class FakeLoginItem final : public quorvelle::LoginItem {
public:
    [[nodiscard]] std::optional<QString> setEnabled(bool enabled) override;

    QList<bool> requests;
    std::optional<QString> failure;
};

} // namespace testing_support
