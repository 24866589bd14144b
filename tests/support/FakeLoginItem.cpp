/*
 * Records each request; the state follows it only while no failure is set.
 */
#include "FakeLoginItem.h"

namespace testing_support {

std::optional<QString> FakeLoginItem::setEnabled(bool enabled)
{
    requests.append(enabled);
    if (!failure)
        this->enabled = enabled;
    return failure;
}

} // namespace testing_support
