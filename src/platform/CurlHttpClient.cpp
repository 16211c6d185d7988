/*
 * Runs HTTP GETs and form POSTs through one curl multi handle without blocking the caller.
 * PostForm and Get build a CurlTransfer, and Start configures its easy handle and puts it in
 * mInFlight. Nothing is sent until Poll runs, so Poll has to be called repeatedly: it lets curl
 * work, hands ended transfers to Finish, then drops them from the list. A request that cannot
 * start is completed with an error before it is returned, so callers find failures in the same
 * place either way.
 */
#include "platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"

namespace Frostrun::Platform {

// One transfer in flight: the request it answers and what curl needs meanwhile.
struct CurlTransfer {
    HttpRequestPtr request;
    std::string postBody;  // the urlencoded form; curl reads it during the transfer
    std::string body;      // what arrived so far
    CURL* easy = nullptr;  // null once finished
    size_t bodyLimit = 0;  // bytes
    bool bTooLarge = false;
};

namespace {

// curl's write callback: appends to the body up to the transfer's limit.
size_t WriteBody(char* data, size_t size, size_t count, void* userdata) {
    auto* transfer = static_cast<CurlTransfer*>(userdata);
    size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->bodyLimit) {
        // Finish needs this flag: the abort reaches it as a plain write error, which would not
        // tell that size was the cause. With a limit of 10 and 8 bytes held, 2 more still fit and
        // 3 abort.
        transfer->bTooLarge = true;
        return 0; // less than given: curl aborts with CURLE_WRITE_ERROR
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// curl's global setup counts for the whole process and has to precede its other calls, so each
// client's constructor comes through here and the first does the work.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpUrl(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

} // namespace

// 3 seconds gives 3000 ms in total and cuts the connect limit from 5000 to 3000; 30 seconds gives
// 30000 and leaves it at 5000. A negative value keeps the defaults just as 0 does.
CurlHttpClient::Settings CurlHttpClient::Settings::WithTotalTimeout(double seconds) {
    Settings settings;
    if (seconds > 0) {
        settings.totalTimeoutMs = static_cast<long>(seconds * 1000.0);
        settings.connectTimeoutMs = std::min(settings.connectTimeoutMs, settings.totalTimeoutMs);
    }
    return settings;
}

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Settings{}) {}

CurlHttpClient::CurlHttpClient(Settings settings) : mSettings(settings) {
    InitCurlOnce();
    mMulti = curl_multi_init();
    if (!mMulti) Engine::Log::Error("HttpClient could not start curl; every request will fail");
    mInFlight.reserve(8);
}

CurlHttpClient::~CurlHttpClient() {
    for (std::unique_ptr<CurlTransfer>& transfer : mInFlight) {
        curl_multi_remove_handle(static_cast<CURLM*>(mMulti), transfer->easy);
        curl_easy_cleanup(transfer->easy);
        transfer->easy = nullptr;
        transfer->request->Complete(0, {}, "cancelled");
    }
    mInFlight.clear();
    if (mMulti) curl_multi_cleanup(static_cast<CURLM*>(mMulti));
}

HttpRequestPtr CurlHttpClient::PostForm(std::string_view url, const std::vector<Field>& fields) {
    auto transfer = std::make_unique<CurlTransfer>();
    transfer->request = std::make_shared<HttpRequest>(std::string(url));
    std::string& form = transfer->postBody;
    // The fields ("a", "1 2") and ("b", "x&y") become a=1%202&b=x%26y. Escaping keeps a & or =
    // inside a value from being read as a separator.
    for (const Field& field : fields) {
        if (!form.empty()) form += '&';
        char* name = curl_easy_escape(nullptr, field.first.data(), static_cast<int>(field.first.size()));
        char* value = curl_easy_escape(nullptr, field.second.data(), static_cast<int>(field.second.size()));
        if (name) form += name;
        form += '=';
        if (value) form += value;
        curl_free(name);
        curl_free(value);
    }
    return Start(std::move(transfer), true);
}

HttpRequestPtr CurlHttpClient::Get(std::string_view url) {
    auto transfer = std::make_unique<CurlTransfer>();
    transfer->request = std::make_shared<HttpRequest>(std::string(url));
    return Start(std::move(transfer), false);
}

HttpRequestPtr CurlHttpClient::Start(std::unique_ptr<CurlTransfer> transfer, bool bPost) {
    HttpRequestPtr request = transfer->request;
    if (!IsHttpUrl(request->Url())) {
        request->Complete(0, {}, "not an http or https address: " + request->Url());
        return request;
    }
    CURL* easy = mMulti ? curl_easy_init() : nullptr;
    if (!easy) {
        request->Complete(0, {}, "curl could not start a transfer");
        return request;
    }
    transfer->bodyLimit = mSettings.maxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_URL, request->Url().c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: its 3xx status reaches Finish and ends the request with an error
    // such as "HTTP status 302".
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, mSettings.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, mSettings.totalTimeoutMs);
    // Fails early when the server announces a longer body; the write callback catches the rest.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(mSettings.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    // curl holds these raw pointers for the whole transfer. They stay valid when the unique_ptr
    // moves into mInFlight and when that vector grows, since the CurlTransfer itself does not
    // move.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (bPost) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy this buffer, so the form lives in the transfer and must stay
        // unchanged while curl sends it.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->postBody.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(mMulti), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->Complete(0, {}, "curl refused the transfer");
        return request;
    }
    // Set only once curl has accepted the handle; in mInFlight a null easy means finished, and
    // Poll would erase the transfer.
    transfer->easy = easy;
    mInFlight.push_back(std::move(transfer));
    return request;
}

void CurlHttpClient::Poll() {
    // This also covers a client whose curl did not start: without a multi handle Start adds
    // nothing to the list, so the null never gets past here.
    if (mInFlight.empty()) return;
    auto* multi = static_cast<CURLM*>(mMulti);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        char* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        auto* transfer = reinterpret_cast<CurlTransfer*>(privateData);
        // Finish removes the easy handle, and curl's message may not be read after that; the
        // result is therefore passed by value.
        if (transfer) Finish(*transfer, static_cast<int>(message->data.result));
    }
    // Drop finished transfers; the callers keep their own references to the requests.
    std::erase_if(mInFlight, [](const std::unique_ptr<CurlTransfer>& transfer) { return transfer->easy == nullptr; });
}

void CurlHttpClient::Finish(CurlTransfer& transfer, int curlCode) {
    long status = 0;
    // The status is kept in the easy handle, so it is read before the cleanup. It stays 0 when no
    // response arrived.
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(static_cast<CURLM*>(mMulti), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
    std::string error;
    if (transfer.bTooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        error = "response body exceeds the limit of " + std::to_string(transfer.bodyLimit) + " bytes";
    } else if (curlCode != CURLE_OK) {
        error = std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode))) + " (curl code " +
                std::to_string(curlCode) + ")";
    } else if (status < 200 || status > 299) {
        error = "HTTP status " + std::to_string(status);
    }
    // The body goes along even with an error, so a 404 delivers its page beside "HTTP status 404".
    transfer.request->Complete(status, std::move(transfer.body), std::move(error), curlCode);
}

} // namespace Frostrun::Platform
