#include "FakeUserDefaults.h"

namespace testing_support {

void FakeUserDefaults::persist()
{
    ++persistCount;
}

} // namespace testing_support
