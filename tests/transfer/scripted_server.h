#pragma once
// A small FTP server of our own that plays a script, for replies a real server will not give
// on demand. It accepts one control connection (one more at each NextControl) on a free
// loopback port and runs the actions in order on its own thread; after the script it records
// further command lines until the client closes the connection.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

class ScriptedServer {
public:
    struct Action {
        enum class Kind {
            Send,
            Repeat,
            SendPassive,
            SendExtendedPassive,
            OwnExtendedPassive,
            Receive,
            Pause,
            Hold,
            Reached,
            AcceptData,
            SendData,
            StreamData,
            DripData,
            CloseData,
            ResetData,
            NextControl
        };
        Kind kind;
        std::string text;
        int milliseconds = 0;
    };
    // Sends text on the control connection.
    static Action Send(std::string text) { return {Action::Kind::Send, std::move(text)}; }
    // Sends text every so many milliseconds for as long as the client listens.
    static Action Repeat(std::string text, int milliseconds)
    {
        return {Action::Kind::Repeat, std::move(text), milliseconds};
    }
    // Sends PassiveReply(host): by default the reply names the loopback address the server
    // listens on.
    static Action SendPassive(std::string host = "127,0,0,1") { return {Action::Kind::SendPassive, std::move(host)}; }
    // Sends "229 Entering Extended Passive Mode (|||port|)" for the passive port. A script
    // without this action refuses "EPSV" on its own with 502, as a server without it does (the
    // line is recorded all the same), and goes on with its next action.
    static Action SendExtendedPassive() { return {Action::Kind::SendExtendedPassive, {}}; }
    // Does nothing but tell that the script answers "EPSV" itself, as it chooses.
    static Action OwnExtendedPassive() { return {Action::Kind::OwnExtendedPassive, {}}; }
    // Reads one command line and records it.
    static Action Receive() { return {Action::Kind::Receive, {}}; }
    // Waits a little, so the pieces sent before and after arrive apart.
    static Action Pause(int milliseconds = 30) { return {Action::Kind::Pause, {}, milliseconds}; }
    // Waits until the test calls Release.
    static Action Hold() { return {Action::Kind::Hold, {}}; }
    // Lets one WaitUntilReached pass: the test learns the script got this far.
    static Action Reached() { return {Action::Kind::Reached, {}}; }
    // Accepts the client's data connection on the passive port; the script ends when the
    // client sends a command or closes instead.
    static Action AcceptData() { return {Action::Kind::AcceptData, {}}; }
    static Action SendData(std::string bytes) { return {Action::Kind::SendData, std::move(bytes)}; }
    // Sends kStreamByte on the data connection without end, until the client closes it.
    static Action StreamData() { return {Action::Kind::StreamData, {}}; }
    static constexpr char kStreamByte = 'd';
    // Sends one kStreamByte every so many milliseconds, until the client closes the connection.
    static Action DripData(int milliseconds) { return {Action::Kind::DripData, {}, milliseconds}; }
    // Ends the data connection in order, or cuts it with a reset.
    static Action CloseData() { return {Action::Kind::CloseData, {}}; }
    static Action ResetData() { return {Action::Kind::ResetData, {}}; }
    // Records lines until the client closes the control connection, then accepts its next one:
    // one script can serve a client that logs in again.
    static Action NextControl() { return {Action::Kind::NextControl, {}}; }

    // The passive port is preferredDataPort when that is free, else any free port.
    explicit ScriptedServer(std::vector<Action> script, uint16_t preferredDataPort = 0);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    uint16_t port() const { return port_; }
    uint16_t dataPort() const { return dataPort_; }
    // "227 Entering Passive Mode (127,0,0,1,p1,p2)" with CR LF, for the passive port; host
    // gives other first four numbers.
    std::string PassiveReply(const std::string& host = "127,0,0,1") const;
    // Lets one Hold pass.
    void Release() { release_.release(); }
    // Waits until the script played a Reached.
    void WaitUntilReached() { reached_.acquire(); }
    // Waits until the client closed the control connection, then gives every recorded line.
    std::vector<std::string> Commands();

private:
    void Run();
    bool Play(const Action& action);
    bool ReceiveLine();
    bool WaitReadable(int fd);
    bool AcceptDataConnection();
    bool Stream(int fd, size_t piece, int pauseMilliseconds);

    std::vector<Action> script_;
    int listener_ = -1;
    int dataListener_ = -1;
    int control_ = -1;
    int data_ = -1;
    uint16_t port_ = 0;
    uint16_t dataPort_ = 0;
    std::string pending_;
    bool answersExtendedPassive_ = false;
    std::counting_semaphore<64> release_{0};
    std::counting_semaphore<64> reached_{0};
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::condition_variable finishedChanged_;
    bool finished_ = false;
    std::vector<std::string> commands_;
    std::thread thread_;
};

// A listening socket on a loopback address (127.0.0.1 unless told), port 0 for any free one;
// -1 when it cannot be made.
int ListenOnLoopback(uint16_t port, const char* address = "127.0.0.1");

using Script = std::vector<ScriptedServer::Action>;
using S = ScriptedServer;

// The parts one after another, as one script.
inline Script Join(std::initializer_list<Script> parts)
{
    Script all;
    for (const Script& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The greeting and an accepted login with the update server's account.
Script LoginScript();

// The reply of a server that tells no sizes.
inline const std::string kNoSize = "502 SIZE not implemented\r\n";

// TYPE accepted, SIZE answered with sizeReply, PASV accepted, then RETR answered with retrReply.
inline Script UpToRetr(const std::string& retrReply, const std::string& sizeReply = kNoSize)
{
    return {S::Receive(), S::Send("200 Type set to I\r\n"), S::Receive(), S::Send(sizeReply),
            S::Receive(), S::SendPassive(), S::Receive(), S::Send(retrReply)};
}
