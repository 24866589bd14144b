#include "FakeUserDefaults.h"

namespace testing_support {

void FakeUserDefaults::persist()
{
    ++persistCount;
    setSaveFailure(saveFailureToGive);
}

} // namespace testing_support
