// The platform's HTTP client: non-blocking requests over libcurl's multi
// interface, advanced by Poll() once per frame. Used by the game-data server
// client (form posts and the connectivity probe) and later by adverts and
// cross-promotion. Everything runs on the main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Frostrun::Platform {

class HttpClient;

// One request's outcome, shared by the client (while in flight) and the caller.
// A routine waits for IsDone(); the fields below are final from then on.
class HttpRequest {
public:
    bool IsDone() const { return mbDone; }
    // Finished with a 2xx status and a body within the size limit.
    bool Succeeded() const { return mbDone && mError.empty(); }
    long StatusCode() const { return mStatusCode; }   // 0 when no answer arrived
    const std::string& Body() const { return mBody; } // what arrived (empty for a failed transfer)
    const std::string& Error() const { return mError; } // empty when it succeeded
    int CurlCode() const { return mCurlCode; }        // 0 when the transfer itself went well
    const std::string& Url() const { return mUrl; }

private:
    friend class HttpClient;
    friend struct HttpBodySink;

    std::string mUrl;
    std::string mPostBody;      // the urlencoded form; curl reads it during the transfer
    std::string mBody;
    std::string mError;
    void* mEasy = nullptr;      // CURL*; null once finished
    size_t mBodyLimit = 0;      // bytes
    long mStatusCode = 0;
    int mCurlCode = 0;
    bool mbDone = false;
    bool mbTooLarge = false;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

class HttpClient {
public:
    struct Settings {
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 20000;
        size_t maxBodyBytes = 4u << 20; // a longer (or endless) answer fails the request
    };
    using Field = std::pair<std::string, std::string>;

    HttpClient();
    explicit HttpClient(Settings settings);
    // Cancels whatever is still in flight: those requests end with "cancelled".
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Applies to requests started afterwards.
    void SetSettings(const Settings& settings) { mSettings = settings; }
    const Settings& GetSettings() const { return mSettings; }

    // ---- requests (never null; a request that cannot start is done at once with its error) ----
    // POST application/x-www-form-urlencoded.
    HttpRequestPtr PostForm(std::string_view url, const std::vector<Field>& fields);
    HttpRequestPtr Get(std::string_view url);

    // ---- frame work ----
    // Moves every transfer on and finishes those that ended. Cheap and
    // allocation-free when nothing is in flight.
    void Poll();
    size_t InFlight() const { return mInFlight.size(); }

private:
    HttpRequestPtr Start(HttpRequestPtr request, bool bPost);
    void Finish(HttpRequest& request, int curlCode);

    Settings mSettings;
    void* mMulti = nullptr;                 // CURLM*; null when curl could not start
    std::vector<HttpRequestPtr> mInFlight;  // started, not finished
};

} // namespace Frostrun::Platform
