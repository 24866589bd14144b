#pragma once

namespace testing_support {

// The areas of a tree (core/agents, app/dock, ...) share one test program, and CTest runs each
// area as a test of its own by naming it in QUORVELLE_TEST_AREA: only the cases written under
// that folder run then. A --gtest_filter given as well still applies. Call after
// InitGoogleTest.
void restrictToTestArea();

} // namespace testing_support
