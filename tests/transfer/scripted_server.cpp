/*
 * Plays a fixed script of FTP actions against one client at a time, on a thread of its own, over
 * loopback sockets. The constructor opens a control listener and a data listener, notes whether
 * the script answers EPSV itself, and only then starts Run. Run accepts the client and plays each
 * action in order until one returns false. It then records further command lines until the client
 * closes, and finally sets finished_ under lock_ so Commands can return. Every wait loops in short
 * steps and checks stop_, so the destructor can end the thread at any point before joining it.
 */
#include "scripted_server.h"

#include "test_sockets.h"

#include <chrono>
#include <stdexcept>

// Any failed step closes the socket and returns -1; the || chain stops at the first failure, so
// bind and listen are never tried on a bad address.
int ListenOnLoopback(uint16_t port, const char* address)
{
    int fd = TestTcpSocket();
    SetReuseAddress(fd);  // the fixed example port may still linger from the last run
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (inet_pton(AF_INET, address, &local.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || listen(fd, 4) != 0) {
        CloseTestSocket(fd);
        return -1;
    }
    return fd;
}

namespace {

// Reads back the bound port, so a listener opened on port 0 reports the port the system actually
// chose.
uint16_t PortOf(int fd)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// False when the client has gone; the test sees that on its side.
bool SendAll(int fd, const std::string& bytes)
{
    // A send may take fewer bytes than offered, so this loops until all are sent; a result of zero
    // or less stops it with false.
    for (size_t sent = 0; sent < bytes.size();) {
        long count = SendSome(fd, bytes.data() + sent, bytes.size() - sent);
        if (count <= 0) return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

void CloseFd(int& fd)
{
    CloseTestSocket(fd);
}

}  // namespace

std::vector<ScriptedServer::Action> LoginScript()
{
    // The two Receive actions read and record the USER and PASS lines, answered with 331 and 230.
    return {ScriptedServer::Send("220 Scripted server ready\r\n"), ScriptedServer::Receive(),
            ScriptedServer::Send("331 Password required\r\n"), ScriptedServer::Receive(),
            ScriptedServer::Send("230 Logged in\r\n")};
}

ScriptedServer::ScriptedServer(std::vector<Action> script, uint16_t preferredDataPort)
    : script_(std::move(script))
{
    // The flag is set when any action is SendExtendedPassive or OwnExtendedPassive; without it
    // ReceiveLine answers EPSV with 502 itself.
    for (const Action& action : script_)
        answersExtendedPassive_ |= action.kind == Action::Kind::SendExtendedPassive ||
                                   action.kind == Action::Kind::OwnExtendedPassive;
    listener_ = ListenOnLoopback(0);
    // dataListener_ starts at -1, so with no preferred port, or with one already in use, the next
    // line falls back to any free port.
    if (preferredDataPort != 0) dataListener_ = ListenOnLoopback(preferredDataPort);
    if (dataListener_ < 0) dataListener_ = ListenOnLoopback(0);
    if (listener_ < 0 || dataListener_ < 0) throw std::runtime_error("cannot listen on loopback");
    port_ = PortOf(listener_);
    dataPort_ = PortOf(dataListener_);
    // Started last, after both ports are known, because Run reads the listeners and the script.
    thread_ = std::thread([this] { Run(); });
}

ScriptedServer::~ScriptedServer()
{
    // stop_ is set before the release, so a Hold woken by it returns false and ends the script; 64
    // is the semaphore's maximum, enough for every pending Hold.
    stop_ = true;
    release_.release(64);
    // Joined before any socket is closed, so the thread never uses a closed descriptor.
    thread_.join();
    CloseFd(data_);
    CloseFd(control_);
    CloseFd(dataListener_);
    CloseFd(listener_);
}

std::string ScriptedServer::PassiveReply(const std::string& host) const
{
    // The port is split into two bytes, high then low: port 5001 gives 19 and 137.
    return "227 Entering Passive Mode (" + host + "," + std::to_string(dataPort_ / 256) + "," +
           std::to_string(dataPort_ % 256) + ")\r\n";
}

std::vector<std::string> ScriptedServer::Commands()
{
    std::unique_lock lock(lock_);
    // finished_ is set only at the end of Run, after the client closed the control connection or
    // an action ended the script.
    finishedChanged_.wait(lock, [this] { return finished_; });
    return commands_;
}

// Waits in short steps so the destructor can always stop the thread.
bool ScriptedServer::WaitReadable(int fd)
{
    while (!stop_)
        if (WaitTestSocket(fd, 20)) return true;
    return false;
}

void ScriptedServer::Run()
{
    // If stop_ is set before any client connects, Run skips straight to marking itself finished.
    if (WaitReadable(listener_)) {
        control_ = AcceptTestConnection(listener_);
        bool going = control_ >= 0;
        for (const Action& action : script_)
            if (going) going = Play(action);
        while (going && ReceiveLine()) {
        }
    }
    // Reached on every path, even when no client ever came, so Commands cannot wait forever once
    // the thread ends.
    std::lock_guard lock(lock_);
    finished_ = true;
    finishedChanged_.notify_all();
}

bool ScriptedServer::Play(const Action& action)
{
    switch (action.kind) {
    case Action::Kind::Send: SendAll(control_, action.text); return true;
    // Always returns false: the script ends once the client stops listening or the server is
    // stopped.
    case Action::Kind::Repeat:
        while (!stop_ && SendAll(control_, action.text))
            std::this_thread::sleep_for(std::chrono::milliseconds(action.milliseconds));
        return false;
    case Action::Kind::SendPassive: SendAll(control_, PassiveReply(action.text)); return true;
    case Action::Kind::OwnExtendedPassive: return true;
    case Action::Kind::SendExtendedPassive:
        SendAll(control_, "229 Entering Extended Passive Mode (|||" + std::to_string(dataPort_) + "|)\r\n");
        return true;
    case Action::Kind::Receive: return ReceiveLine();
    case Action::Kind::Pause:
        std::this_thread::sleep_for(std::chrono::milliseconds(action.milliseconds));
        return true;
    case Action::Kind::Hold:
        // Blocks until Release or the destructor; after the destructor's release, stop_ makes the
        // script end.
        release_.acquire();
        return !stop_;
    case Action::Kind::Reached: reached_.release(); return true;
    case Action::Kind::AcceptData: return AcceptDataConnection();
    case Action::Kind::SendData: SendAll(data_, action.text); return true;
    // Large pieces with no pause fill the data connection fast; DripData sends one byte at a time
    // with a pause between.
    case Action::Kind::StreamData: return Stream(data_, 65536, 0);
    case Action::Kind::DripData: return Stream(data_, 1, action.milliseconds);
    case Action::Kind::CloseData: CloseFd(data_); return true;
    case Action::Kind::ResetData: {
        // Marked before closing so the close cuts the connection with a reset rather than an
        // orderly end.
        ResetOnClose(data_);
        CloseFd(data_);
        return true;
    }
    case Action::Kind::NextControl:
        // Drains the current client's lines until it closes, then waits on the same listener for
        // its next login.
        while (ReceiveLine()) {
        }
        CloseFd(control_);
        if (stop_ || !WaitReadable(listener_)) return false;
        control_ = AcceptTestConnection(listener_);
        return control_ >= 0;
    }
    // No listed kind reaches this line; any other value ends the script.
    return false;
}

// Accepts the data connection; gives up when the client sends a command or closes instead,
// so a client that connected elsewhere shows as a failed test, not a hung one.
bool ScriptedServer::AcceptDataConnection()
{
    while (!stop_) {
        // 0 means the wait timed out and is retried, and 1 means the data listener has a
        // connection; any other result means the control side became readable first, so the script
        // ends.
        const int ready = WaitEitherTestSocket(dataListener_, control_, 20);
        if (ready == 0) continue;
        if (ready != 1) return false;
        data_ = AcceptTestConnection(dataListener_);
        return data_ >= 0;
    }
    return false;
}

// Sends pieces without end, with a pause after each, in steps that let the destructor stop the
// thread; true once the client closed the connection.
bool ScriptedServer::Stream(int fd, size_t piece, int pauseMilliseconds)
{
    const std::string chunk(piece, kStreamByte);
    while (!stop_) {
        if (!WaitTestSocket(fd, 20, true)) continue;
        bool wouldBlock = false;
        // A send that fails for any reason other than would-block means the client closed the
        // connection; a would-block send is simply retried after the next wait.
        if (SendSome(fd, chunk.data(), chunk.size(), &wouldBlock) < 0 && !wouldBlock) return true;
        // The pause is taken in 10 ms slices so stop_ is checked during long drips.
        for (int waited = 0; waited < pauseMilliseconds && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Reads up to the next CR LF and records the line; false once the client closed.
bool ScriptedServer::ReceiveLine()
{
    for (;;) {
        // Whole lines already buffered are handled before reading more, so several commands
        // arriving in one receive are each recorded.
        size_t end = pending_.find("\r\n");
        if (end != std::string::npos) {
            // commands_ is guarded because Commands reads it from the test's thread.
            std::lock_guard lock(lock_);
            const std::string line = pending_.substr(0, end);
            commands_.push_back(line);
            pending_.erase(0, end + 2);
            if (line != "EPSV" || answersExtendedPassive_) return true;
            // The refused EPSV is still recorded, and the loop reads another line for the same
            // Receive: a client that sends EPSV and then PASV gets 502, and this action returns
            // with PASV.
            SendAll(control_, "502 Command not implemented\r\n");
            continue;
        }
        if (!WaitReadable(control_)) return false;
        char bytes[512];
        long count = ReceiveSome(control_, bytes, sizeof bytes);
        // Zero or less means the client closed the connection or the receive failed; either way
        // the reading ends.
        if (count <= 0) return false;
        pending_.append(bytes, static_cast<size_t>(count));
    }
}
