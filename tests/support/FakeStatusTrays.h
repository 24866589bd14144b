#pragma once

#include "platform/StatusTrays.h"

namespace testing_support {

// The desktop's trays as a test sets them; `announce` tells the status item, as a watcher that
// comes, goes or gets its panel does.
class FakeStatusTrays : public quorvelle::StatusTrays {
public:
    [[nodiscard]] bool watcherOnBus() const override { return watcher; }
    [[nodiscard]] bool watcherHasHost() const override { return watcher && host; }
    [[nodiscard]] bool embeddingTrayPresent() const override { return embedding; }
    void announce() { emit changed(); }

    bool watcher = false;
    bool host = false;
    bool embedding = false;
};

} // namespace testing_support
