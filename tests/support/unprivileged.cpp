#include "unprivileged.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

bool RunningUnprivileged()
{
    if (::geteuid() != 0) return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    EXPECT_EQ(RunAsUnprivileged({filter}), 0) << "the test failed as the unprivileged user (output above)";
    return false;
}
