#include "TestArea.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testing_support {

void restrictToTestArea()
{
    const char* area = std::getenv("QUORVELLE_TEST_AREA");
    if (!area || !*area)
        return;
    // A case's file is the path its batch included it by (relative) or the compiler was given
    // (absolute); either holds "tests/<area>/".
    const std::string folder = "tests/" + std::string(area) + "/";
    std::string inside;
    std::string outside;
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
        const ::testing::TestSuite* suite = unit->GetTestSuite(i);
        for (int j = 0; j < suite->total_test_count(); ++j) {
            const ::testing::TestInfo* info = suite->GetTestInfo(j);
            std::string& list = std::string(info->file()).find(folder) != std::string::npos ? inside : outside;
            if (!list.empty())
                list += ':';
            list += std::string(info->test_suite_name()) + '.' + info->name();
        }
    }
    const std::string given = GTEST_FLAG_GET(filter);
    if (given == "*") {
        // No case in the area: a pattern nothing matches, so none of the others runs either.
        GTEST_FLAG_SET(filter, inside.empty() ? std::string("-*") : inside);
        return;
    }
    // The filter's own patterns, then the other areas' cases among those it leaves out.
    const std::string::size_type dash = given.find('-');
    const std::string positive = dash == std::string::npos ? given : given.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : given.substr(dash + 1);
    std::string excluded = negative;
    if (!outside.empty())
        excluded += (excluded.empty() ? "" : ":") + outside;
    GTEST_FLAG_SET(filter, (positive.empty() ? std::string("*") : positive) + (excluded.empty() ? "" : "-" + excluded));
}

} // namespace testing_support
