#pragma once
// A Google Test case about permissions: when the tests run as root, the current test runs again
// as the unprivileged user "nobody" (RunAsUnprivileged), and its outcome becomes this test's.
//
//   TEST(Suite, Case) { if (!RunningUnprivileged()) return; ...body... }
#include "run_unprivileged.h"

// true when the caller is not root and should run the test body itself; false when the body has
// run in the child (a failure there is recorded as a failure of the current test).
bool RunningUnprivileged();
