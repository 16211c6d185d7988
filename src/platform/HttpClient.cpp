/*
 * Runs HTTP requests side by side on one curl multi handle without blocking the caller. PostForm()
 * and Get() build a request object, and Start() sets up its curl handle and lists it in mInFlight.
 * Poll() moves the transfers on and passes ended ones to Finish(), so it has to be called
 * repeatedly until the request is done. Caller and client share the request object, where the
 * outcome appears: mbDone marks the end, and a non-empty mError marks a failure.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/Log.h"

namespace Frostrun::Platform {

// curl's write callback: appends to the body up to the request's limit.
struct HttpBodySink {
    static size_t Write(char* data, size_t size, size_t count, void* userdata) {
        auto* request = static_cast<HttpRequest*>(userdata);
        size_t bytes = size * count;
        // With a limit of 100 and 90 bytes held, a chunk of 20 is refused whole; one of 10 is
        // still taken.
        if (request->mBody.size() + bytes > request->mBodyLimit) {
            request->mbTooLarge = true;
            return 0; // less than given: curl aborts with CURLE_WRITE_ERROR
        }
        request->mBody.append(data, bytes);
        return bytes;
    }
};

namespace {

void InitCurlOnce() {
    // The flag is shared by all clients, so curl's global setup runs once even if several are
    // built on different threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpUrl(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

} // namespace

HttpClient::HttpClient() : HttpClient(Settings{}) {}

HttpClient::HttpClient(Settings settings) : mSettings(settings) {
    InitCurlOnce();
    mMulti = curl_multi_init();
    if (!mMulti) Engine::Log::Error("HttpClient could not start curl; every request will fail");
    mInFlight.reserve(8);
}

HttpClient::~HttpClient() {
    // Callers may still hold these requests after the client is gone, so each is marked done with
    // an error; otherwise they would wait for an end that cannot come. The easy handles are
    // detached and freed before the multi handle they belong to.
    for (HttpRequestPtr& request : mInFlight) {
        auto* easy = static_cast<CURL*>(request->mEasy);
        curl_multi_remove_handle(static_cast<CURLM*>(mMulti), easy);
        curl_easy_cleanup(easy);
        request->mEasy = nullptr;
        request->mBody.clear();
        request->mError = "cancelled";
        request->mbDone = true;
    }
    mInFlight.clear();
    if (mMulti) curl_multi_cleanup(static_cast<CURLM*>(mMulti));
}

HttpRequestPtr HttpClient::PostForm(std::string_view url, const std::vector<Field>& fields) {
    HttpRequestPtr request = std::make_shared<HttpRequest>();
    request->mUrl = std::string(url);
    std::string& form = request->mPostBody;
    for (const Field& field : fields) {
        // The separator goes before every field but the first: ("a", "1 2") and ("b", "x&y")
        // become "a=1%202&b=x%26y".
        if (!form.empty()) form += '&';
        char* name = curl_easy_escape(nullptr, field.first.data(), static_cast<int>(field.first.size()));
        char* value = curl_easy_escape(nullptr, field.second.data(), static_cast<int>(field.second.size()));
        if (name) form += name;
        form += '=';
        if (value) form += value;
        curl_free(name);
        curl_free(value);
    }
    return Start(std::move(request), true);
}

HttpRequestPtr HttpClient::Get(std::string_view url) {
    HttpRequestPtr request = std::make_shared<HttpRequest>();
    request->mUrl = std::string(url);
    return Start(std::move(request), false);
}

// Always returns a request. One that cannot start comes back already done with mError set and
// never enters mInFlight, so callers can treat it like a transfer that failed later.
HttpRequestPtr HttpClient::Start(HttpRequestPtr request, bool bPost) {
    if (!IsHttpUrl(request->mUrl)) {
        request->mError = "not an http or https address: " + request->mUrl;
        request->mbDone = true;
        return request;
    }
    CURL* easy = mMulti ? curl_easy_init() : nullptr;
    if (!easy) {
        request->mError = "curl could not start a transfer";
        request->mbDone = true;
        return request;
    }
    request->mBodyLimit = mSettings.maxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_URL, request->mUrl.c_str());
    // Keeps curl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed, so a 302 ends the transfer and Finish() reports it as an error
    // status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, mSettings.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, mSettings.totalTimeoutMs);
    // Fails early when the server announces a longer body; the write callback catches the rest.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(mSettings.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpBodySink::Write);
    // curl gets a bare pointer here and in the private field below; the reference in mInFlight
    // keeps the object alive until the transfer is finished.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    if (bPost) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy this text, so mPostBody must stay unchanged while the transfer runs.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->mPostBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->mPostBody.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(mMulti), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->mError = "curl refused the transfer";
        request->mbDone = true;
        return request;
    }
    request->mEasy = easy;
    mInFlight.push_back(request);
    return request;
}

void HttpClient::Poll() {
    // This also covers a client without a multi handle, since Start() then lists nothing.
    if (mInFlight.empty()) return;
    auto* multi = static_cast<CURLM*>(mMulti);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        char* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        auto* request = reinterpret_cast<HttpRequest*>(privateData);
        // The result is passed by value because the message is no longer valid once Finish()
        // removes the handle.
        if (request) Finish(*request, static_cast<int>(message->data.result));
    }
    // Drop finished requests from the list; the callers keep their own references.
    std::erase_if(mInFlight, [](const HttpRequestPtr& request) { return request->mbDone; });
}

void HttpClient::Finish(HttpRequest& request, int curlCode) {
    auto* easy = static_cast<CURL*>(request.mEasy);
    long status = 0;
    // The status must be read before the handle is freed; it stays 0 when no response arrived.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(static_cast<CURLM*>(mMulti), easy);
    curl_easy_cleanup(easy);
    request.mEasy = nullptr;
    request.mStatusCode = status;
    request.mCurlCode = curlCode;
    // Tested first because a refused chunk also ends as a curl write error, whose text would hide
    // the real cause.
    if (request.mbTooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        request.mError = "response body exceeds the limit of " + std::to_string(request.mBodyLimit) + " bytes";
    } else if (curlCode != CURLE_OK) {
        request.mError = std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode))) + " (curl code " +
                         std::to_string(curlCode) + ")";
    } else if (status < 200 || status > 299) {
        request.mError = "HTTP status " + std::to_string(status);
    }
    // A failed request hands over no half body.
    if (!request.mError.empty()) request.mBody.clear();
    // Poll() drops the request from mInFlight by this flag, so it is set on success and failure
    // alike.
    request.mbDone = true;
}

} // namespace Frostrun::Platform
