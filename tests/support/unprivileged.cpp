/*
 * When the process is root, the current Google Test case is run again under setpriv as nobody.
 * --gtest_filter selects just that case, and the child keeps the same environment and working
 * folder. In the child geteuid is not 0, so the call returns true there and the body runs.
 */
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

bool RunningUnprivileged()
{
    if (::geteuid() != 0) return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::vector<std::string> args = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                     "--", program, filter};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "setpriv", nullptr, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "setpriv could not be started";
        return false;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that ended on a signal or with a nonzero status fails this test; the root call
    // returns false either way.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the test failed as the unprivileged user (output above)";
    return false;
}
