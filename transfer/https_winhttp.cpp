// HTTPS downloads through the system's WinHTTP: its certificate store and its proxy settings.
// Synchronous calls on the caller's thread; a watcher closes the request when the caller's stop
// is raised, which ends a call that waits on the network.
#include "transfer/https.h"
#include "transfer/https_testing.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "common/write_all.h"

#ifndef WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3
#define WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3 0x00002000
#endif
#ifndef WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY
#define WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY 4
#endif

namespace {

constexpr int64_t kLowestBytesPerSecond = 1024;
constexpr DWORD kMaxRedirects = 5;
constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();

std::mutex settingsLock;
long timeLimitSeconds = 30;

struct Handle {
    HINTERNET value = nullptr;
    Handle() = default;
    explicit Handle(HINTERNET h) : value(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (value) WinHttpCloseHandle(value);
    }
};

std::wstring Widened(const std::string& text)
{
    // Addresses are ASCII: the launcher's own, checked when it was built.
    return std::wstring(text.begin(), text.end());
}

// Closes the request when stop is raised, so a call that waits on the network returns at once.
class StopWatcher {
public:
    StopWatcher(HINTERNET& request, const std::atomic<bool>& stop) : request_(request), stop_(stop)
    {
        thread_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(lock_);
            while (!done_ && !stop_.load()) changed_.wait_for(lock, std::chrono::milliseconds(50));
            if (!done_ && request_) {
                WinHttpCloseHandle(request_);
                request_ = nullptr;
            }
        });
    }
    ~StopWatcher()
    {
        {
            std::lock_guard<std::mutex> guard(lock_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

private:
    HINTERNET& request_;
    const std::atomic<bool>& stop_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread thread_;
};

// Whether the error says the server's certificate did not verify, or no secure channel could be
// made with it (wine gives that for a certificate it does not trust; systems and wine differ).
bool IsCertificateError(DWORD error)
{
    switch (error) {
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
    case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        return true;
    default:
        return false;
    }
}

std::optional<int64_t> ContentLength(HINTERNET request)
{
    wchar_t text[32] = {};
    DWORD size = sizeof text;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, text, &size,
                             WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    int64_t value = 0;
    for (const wchar_t* c = text; *c; ++c) {
        if (*c < L'0' || *c > L'9' || value > (kNoLimit - 9) / 10) return std::nullopt;
        value = value * 10 + (*c - L'0');
    }
    return value;
}

}  // namespace

HttpsEnd HttpsDownload(const std::string& url, const DownloadTarget& target, std::atomic<int64_t>& received,
                       const std::atomic<bool>& stop)
{
    received.store(0);
    if (target.file < 0) return HttpsEnd::failed;
    int64_t whole = kNoLimit, head = kNoLimit;
    if (target.sizeLimit >= 0) (target.keepHead ? head : whole) = target.sizeLimit;
    if (head == 0) return HttpsEnd::complete;
    long limitSeconds;
    {
        std::lock_guard<std::mutex> guard(settingsLock);
        limitSeconds = timeLimitSeconds;
    }
    const int limitMs = static_cast<int>(limitSeconds * 1000);

    std::wstring wideUrl = Widened(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wideUrl.c_str(), 0, 0, &parts) || parts.nScheme != INTERNET_SCHEME_HTTPS) return HttpsEnd::failed;
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (parts.lpszExtraInfo) path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

    // The system's proxy settings; older systems (and wine) know only the default proxy.
    Handle session(WinHttpOpen(L"KROM-launcher", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session.value)
        session.value = WinHttpOpen(L"KROM-launcher", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0);
    if (!session.value) return HttpsEnd::failed;
    DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
    if (!WinHttpSetOption(session.value, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
        protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;  // a system without TLS 1.3
        if (!WinHttpSetOption(session.value, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols))
            return HttpsEnd::failed;
    }
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
    DWORD redirects = kMaxRedirects;
    WinHttpSetOption(session.value, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
    WinHttpSetOption(session.value, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects, sizeof redirects);
    WinHttpSetTimeouts(session.value, limitMs, limitMs, limitMs, limitMs);

    Handle connection(WinHttpConnect(session.value, host.c_str(), parts.nPort, 0));
    if (!connection.value) return HttpsEnd::failed;
    HINTERNET request = WinHttpOpenRequest(connection.value, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                           WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE);
    if (!request) return HttpsEnd::failed;
    const HINTERNET active = request;  // the watcher may close `request` under the calls below
    HttpsEnd end = HttpsEnd::failed;
    {
        StopWatcher watcher(request, stop);
        auto fail = [&](HttpsEnd why) { return stop.load() ? HttpsEnd::stopped : why; };
        if (!WinHttpSendRequest(active, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
            !WinHttpReceiveResponse(active, nullptr)) {
            end = fail(IsCertificateError(GetLastError()) ? HttpsEnd::untrusted : HttpsEnd::failed);
        } else {
            DWORD status = 0;
            DWORD size = sizeof status;
            const auto announced = ContentLength(active);
            if (!WinHttpQueryHeaders(active, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                     WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) ||
                status != 200 || (announced && *announced > whole)) {
                end = fail(HttpsEnd::failed);
            } else {
                if (announced) whole = std::min(whole, *announced);
                // Moves the body into the file until it ends, the head is in, or a limit fails it.
                std::vector<char> chunk(1 << 16);
                const auto window = std::chrono::seconds(limitSeconds);
                const int64_t windowBytes = kLowestBytesPerSecond * limitSeconds;
                auto windowStart = std::chrono::steady_clock::now();
                int64_t inWindow = 0, total = 0;
                for (;;) {
                    DWORD count = 0;
                    if (stop.load() || !WinHttpReadData(active, chunk.data(), static_cast<DWORD>(chunk.size()), &count)) {
                        end = fail(HttpsEnd::failed);
                        break;
                    }
                    if (count == 0) {
                        // Complete only with every announced byte. WinHTTP ends a body without a
                        // length alike for TLS's close_notify and for a bare TCP close, which
                        // anyone on the path can make, and (under wine, at least) a chunked body
                        // cut by a bare close alike for a whole one: neither is known whole.
                        end = announced && total == *announced ? HttpsEnd::complete : HttpsEnd::failed;
                        break;
                    }
                    const int64_t kept = std::min<int64_t>(count, head - total);
                    if (total + kept > whole || !WriteAll(target.file, chunk.data(), static_cast<size_t>(kept))) break;
                    total += kept;
                    received.store(total);
                    if (total >= head) {
                        end = HttpsEnd::complete;
                        break;
                    }
                    inWindow += count;
                    const auto now = std::chrono::steady_clock::now();
                    if (inWindow >= windowBytes) {
                        windowStart = now;
                        inWindow = 0;
                    } else if (now - windowStart >= window) {
                        break;  // a trickle below the lowest speed
                    }
                }
            }
        }
    }
    if (request) WinHttpCloseHandle(request);
    return end;
}

// WinHTTP trusts the system's store alone; there is no seam for another authority here: the
// tests add theirs to the store, as Windows trusts any authority.
void httpsTrustOnlyForTesting(const std::string&) {}

void httpsUseTimeLimitForTesting(std::chrono::seconds limit)
{
    std::lock_guard<std::mutex> guard(settingsLock);
    timeLimitSeconds = limit.count() > 0 ? static_cast<long>(limit.count()) : 30;
}
