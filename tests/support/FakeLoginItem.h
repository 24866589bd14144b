#pragma once

#include "platform/LoginItem.h"

#include <QtCore/QList>

namespace testing_support {

// Records every request and answers with `failure` when one is set.
class FakeLoginItem final : public quorvelle::LoginItem {
public:
    [[nodiscard]] std::optional<QString> setEnabled(bool enabled) override
    {
        requests.append(enabled);
        return failure;
    }

    QList<bool> requests;
    std::optional<QString> failure;
};

} // namespace testing_support
