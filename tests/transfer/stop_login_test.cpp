// A login or a directory command waiting on a silent server, stopped from another thread by a
// close of its number. The time limit is set far beyond the test's own timeout, so a call that
// is not stopped hangs the test instead of ending by its limit.
#include <memory>
#include <thread>

#include "scripted_fixture.h"

namespace {

struct SilentStage {
    const char* name;
    Script loginUpTo;                   // what the server plays before it falls silent
    bool opensFirst;                    // the test logs in, then a directory command waits
    std::vector<std::string> commands;  // what the server received in the end
};
void PrintTo(const SilentStage& stage, std::ostream* out) { *out << stage.name; }

class StopWhileWaiting : public ScriptedFtp, public testing::WithParamInterface<SilentStage> {};

TEST_P(StopWhileWaiting, CloseFromAnotherThreadEndsTheCall)
{
    const SilentStage& stage = GetParam();
    std::unique_ptr<ScriptedServer> next;
    const auto closers = Closers(next);
    for (const auto& [name, closer] : closers) {
        SCOPED_TRACE(name);
        ftpUseTimeLimitForTesting(std::chrono::minutes(10));
        ScriptedServer& server = Serve(Join({stage.loginUpTo, {S::Reached(), S::Hold()}}));
        if (stage.opensFirst) {
            ASSERT_EQ(Open(), 1);
        }
        int32_t result = -1;
        std::thread waiting([&] { result = stage.opensFirst ? ftpMakeDirectory(1, "x") : Open(); });
        server.WaitUntilReached();

        closer();
        waiting.join();
        EXPECT_EQ(result, 0);
        // Only a later open of the number holds it.
        EXPECT_EQ(ftpIsOpen(1), next ? 1 : 0);
        server.Release();
        EXPECT_EQ(server.Commands(), stage.commands);
        ftpClose(1);
        next.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StopWhileWaiting,
    testing::Values(
        SilentStage{"SilentGreeting", {}, false, {}},
        SilentStage{"SilentAfterUser", {S::Send("220 Ready\r\n"), S::Receive()}, false, {"USER quillmarsh-games"}},
        SilentStage{"SilentAfterPass",
                    {S::Send("220 Ready\r\n"), S::Receive(), S::Send("331 Password required\r\n"), S::Receive()},
                    false,
                    kLogin},
        SilentStage{"SilentAfterMkd", Join({LoginScript(), {S::Receive()}}), true, LoginThen({"MKD x"})}),
    [](const testing::TestParamInfo<SilentStage>& info) { return info.param.name; });

}  // namespace
