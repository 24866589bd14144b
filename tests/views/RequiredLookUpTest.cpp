#include "support/ItemTree.h"

#include <QtQuick/QQuickItem>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A look-up that finds nothing fails the test that made it, naming it, and ends that test with an
// exception GoogleTest reports; what it found is handed on unchanged.
TEST(RequiredLookUpTest, NothingFoundFailsTheTestNamingTheLookUp)
{
    EXPECT_NONFATAL_FAILURE(
        {
            try {
                (void)REQUIRED(testing_support::itemNamed(nullptr, "title"));
                ADD_FAILURE() << "the test went on past a look-up that found nothing";
            } catch (const std::runtime_error&) {
            }
        },
        "testing_support::itemNamed(nullptr, \"title\") found nothing");

    QQuickItem root;
    QQuickItem title(&root);
    title.setObjectName("title");
    title.setParentItem(&root);
    EXPECT_EQ(REQUIRED(testing_support::itemNamed(&root, "title")), &title);
}

} // namespace
