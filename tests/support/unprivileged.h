#pragma once
// Permission cases must meet real refusals, which root never gets. When the tests run as root,
// the current test is run again in a child process as the unprivileged user "nobody" (through
// setpriv), and its outcome becomes this test's outcome.
//
//   TEST(Suite, Case) { if (!RunningUnprivileged()) return; ...body... }

// true when the caller is not root and should run the test body itself; false when the body has
// run in the child (a failure there is recorded as a failure of the current test).
bool RunningUnprivileged();
