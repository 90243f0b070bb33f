// HTTPS downloads through libcurl. One easy handle per file, driven by a multi handle so a stop
// from another thread is seen within one short wait.
#include "transfer/https.h"
#include "transfer/https_testing.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <mutex>
#include <string_view>

#include "common/write_all.h"

namespace {

constexpr long kLowestBytesPerSecond = 1024;
constexpr long kMaxRedirects = 5;
constexpr int kLookEveryMs = 50;
constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();

std::mutex settingsLock;
std::string trustedAuthority;  // "": the system's store
long timeLimitSeconds = 30;

// Where the body goes, and what the callbacks learned about it.
struct Sink {
    CURL* easy = nullptr;
    int file = -1;
    int64_t whole = kNoLimit;  // more than this fails
    int64_t head = kNoLimit;   // at this many the rest is not wanted
    int64_t total = 0;
    bool headIsIn = false;
    std::atomic<int64_t>* received = nullptr;
    // How the last reply's body ends: its length, chunks, or TLS's close_notify on the
    // connection that brought it. A bare TCP close ends nothing whole.
    bool chunked = false;
    const SSL* bodyConnection = nullptr;
    const SSL* closedProperly = nullptr;  // the connection that sent close_notify
};

bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
    return true;
}

// The TLS connection the transfer runs on now, or none.
const SSL* CurrentConnection(CURL* easy)
{
    curl_tlssessioninfo* session = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_TLS_SSL_PTR, &session) != CURLE_OK || session == nullptr ||
        session->backend != CURLSSLBACKEND_OPENSSL)
        return nullptr;
    return static_cast<const SSL*>(session->internals);
}

// Notes for every reply (redirects among them) whether its body comes in chunks, and on which
// connection it comes.
size_t ReadHeader(char* data, size_t, size_t size, void* context)
{
    Sink& sink = *static_cast<Sink*>(context);
    const std::string_view line(data, size);
    if (StartsWithNoCase(line, "http/")) {  // a new reply's status line
        sink.chunked = false;
        sink.closedProperly = nullptr;
    } else if (StartsWithNoCase(line, "transfer-encoding:")) {
        std::string value(line.substr(18));
        for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        sink.chunked = value.find("chunked") != std::string::npos;
    }
    sink.bodyConnection = CurrentConnection(sink.easy);
    return size;
}

// Sees the alerts the server sends: close_notify is TLS's own end of the stream, which no one on
// the path can forge.
void SeeMessage(int written, int, int contentType, const void* bytes, size_t length, SSL* connection, void* context)
{
    if (written || contentType != SSL3_RT_ALERT || length != 2) return;
    if (static_cast<const unsigned char*>(bytes)[1] == SSL_AD_CLOSE_NOTIFY)
        static_cast<Sink*>(context)->closedProperly = connection;
}

CURLcode PrepareTls(CURL*, void* tlsContext, void* context)
{
    SSL_CTX_set_msg_callback(static_cast<SSL_CTX*>(tlsContext), SeeMessage);
    SSL_CTX_set_msg_callback_arg(static_cast<SSL_CTX*>(tlsContext), context);
    return CURLE_OK;
}

// Whether the finished reply's body is known to be whole: it had a length (which libcurl holds
// it to), came in chunks (whose last one libcurl waits for), or came over HTTP/2 or later
// (framed); else it ended by the connection's end, which counts only with close_notify.
bool BodyEndKnown(CURL* easy, const Sink& sink)
{
    curl_off_t announced = -1;
    long version = 0;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced >= 0)
        return true;
    if (sink.chunked) return true;
    if (curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version) == CURLE_OK &&
        (version == CURL_HTTP_VERSION_2_0 || version == CURL_HTTP_VERSION_3))
        return true;
    return sink.closedProperly != nullptr && sink.closedProperly == sink.bodyConnection;
}

// Takes the body's bytes while the reply is a 200 one and the limits hold; any other count
// than `size` ends the transfer.
size_t WriteBody(char* data, size_t, size_t size, void* context)
{
    Sink& sink = *static_cast<Sink*>(context);
    long status = 0;
    curl_easy_getinfo(sink.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) return 0;
    if (sink.total == 0) {
        curl_off_t announced = -1;
        // A file known to be too large is not taken at all.
        if (curl_easy_getinfo(sink.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
            announced > sink.whole)
            return 0;
    }
    const int64_t kept = std::min<int64_t>(static_cast<int64_t>(size), sink.head - sink.total);
    if (sink.total + kept > sink.whole) return 0;  // more than the file may have
    if (!WriteAll(sink.file, data, static_cast<size_t>(kept))) return 0;
    sink.total += kept;
    sink.received->store(sink.total);
    if (sink.total >= sink.head) {
        sink.headIsIn = true;
        return 0;  // the rest is not fetched
    }
    return size;
}

void StartCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The transfer's settings. Nothing here turns verification off: peer and host checks are
// libcurl's defaults and stay on.
bool Configure(CURL* easy, const std::string& url, Sink& sink)
{
    std::string authority;
    long limit = 30;
    {
        std::lock_guard<std::mutex> guard(settingsLock);
        authority = trustedAuthority;
        limit = timeLimitSeconds;
    }
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limit) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kLowestBytesPerSecond) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limit) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_USERAGENT, "KROM-launcher") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReadHeader) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_HEADERDATA, &sink) == CURLE_OK &&
              // Without OpenSSL underneath no close_notify could be seen: then no download runs.
              curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, PrepareTls) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &sink) == CURLE_OK;
    if (ok && !authority.empty()) {
        ok = curl_easy_setopt(easy, CURLOPT_CAINFO, authority.c_str()) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr) == CURLE_OK;
    }
    return ok;
}

}  // namespace

HttpsEnd HttpsDownload(const std::string& url, const DownloadTarget& target, std::atomic<int64_t>& received,
                       const std::atomic<bool>& stop)
{
    received.store(0);
    if (target.file < 0) return HttpsEnd::failed;
    StartCurl();
    Sink sink;
    sink.file = target.file;
    sink.received = &received;
    if (target.sizeLimit >= 0) (target.keepHead ? sink.head : sink.whole) = target.sizeLimit;
    if (sink.head == 0) return HttpsEnd::complete;

    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    sink.easy = easy;
    HttpsEnd end = HttpsEnd::failed;
    if (easy && multi && Configure(easy, url, sink) && curl_multi_add_handle(multi, easy) == CURLM_OK) {
        CURLcode result = CURLE_FAILED_INIT;
        bool done = false;
        while (!done) {
            if (stop.load()) {
                end = HttpsEnd::stopped;
                break;
            }
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) break;
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                    result = message->data.result;
                    done = true;
                }
            }
            if (!done && curl_multi_poll(multi, nullptr, 0, kLookEveryMs, nullptr) != CURLM_OK) break;
        }
        if (done) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            if ((result == CURLE_OK && status == 200 && BodyEndKnown(easy, sink)) ||
                (result == CURLE_WRITE_ERROR && sink.headIsIn))
                end = HttpsEnd::complete;
            else if (result == CURLE_PEER_FAILED_VERIFICATION)
                end = HttpsEnd::untrusted;
        }
        curl_multi_remove_handle(multi, easy);
    }
    if (multi) curl_multi_cleanup(multi);
    if (easy) curl_easy_cleanup(easy);
    return end;
}

void httpsTrustOnlyForTesting(const std::string& pemFile)
{
    std::lock_guard<std::mutex> guard(settingsLock);
    trustedAuthority = pemFile;
}

void httpsUseTimeLimitForTesting(std::chrono::seconds limit)
{
    std::lock_guard<std::mutex> guard(settingsLock);
    timeLimitSeconds = limit.count() > 0 ? static_cast<long>(limit.count()) : 30;
}
