#include "FakeLoginItem.h"

namespace testing_support {

std::optional<QString> FakeLoginItem::setEnabled(bool enabled)
{
    requests.append(enabled);
    return failure;
}

} // namespace testing_support
