#pragma once
// Tests against the scripted server: the client pointed at it, with a short time limit so a
// broken script cannot hold a test for long.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scripted_server.h"
#include "temp_folder.h"
#include "transfer/ftp.h"
#include "transfer/ftp_testing.h"

inline const std::vector<std::string> kLogin = {"USER quillmarsh-games", "PASS pldmqo283"};

inline std::vector<std::string> LoginThen(std::vector<std::string> commands)
{
    std::vector<std::string> all = kLogin;
    all.insert(all.end(), commands.begin(), commands.end());
    return all;
}

class ScriptedFtp : public testing::Test {
protected:
    void SetUp() override { ftpUseTimeLimitForTesting(std::chrono::seconds(5)); }
    void TearDown() override
    {
        networkStop();
        server_.reset();
        ftpUsePortForTesting(0);
        ftpUseTimeLimitForTesting(std::chrono::milliseconds(0));
    }

    ScriptedServer& Serve(Script script, uint16_t preferredDataPort = 0)
    {
        server_ = std::make_unique<ScriptedServer>(std::move(script), preferredDataPort);
        ftpUsePortForTesting(server_->port());
        return *server_;
    }
    int32_t Open(int32_t number = 1)
    {
        return ftpOpen(number, "127.0.0.1", "quillmarsh-games", "pldmqo283");
    }
    // Closes the connection and gives every command the server received.
    std::vector<std::string> CommandsAfterClose(int32_t number = 1)
    {
        ftpClose(number);
        return server_->Commands();
    }

    // The three ways to close number 1 from another thread: ftpClose, networkStop, and an
    // ftpOpen of the same number against a second server, which it keeps in `next`.
    std::vector<std::pair<const char*, std::function<void()>>> Closers(std::unique_ptr<ScriptedServer>& next)
    {
        return {
            {"ftpClose", [] { ftpClose(1); }},
            {"networkStop", [] { networkStop(); }},
            {"ftpOpen on the same number",
             [this, &next] {
                 next = std::make_unique<ScriptedServer>(LoginScript());
                 ftpUsePortForTesting(next->port());
                 EXPECT_EQ(Open(), 1);
             }},
        };
    }

    std::unique_ptr<ScriptedServer> server_;
    TempFolder local_;
};
