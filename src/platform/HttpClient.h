// The platform's HTTP client: non-blocking requests, advanced by Poll() once per
// frame. Used by the game-data server client (form posts and the connectivity
// probe) and later by adverts and cross-promotion. Everything runs on the main
// thread. CurlHttpClient is the desktop one; tests hand in a recording double.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Frostrun::Platform {

// One request's outcome, shared by the client (while in flight) and the caller.
// A routine waits for IsDone(); the fields below are final from then on.
class HttpRequest {
public:
    explicit HttpRequest(std::string url) : mUrl(std::move(url)) {}

    bool IsDone() const { return mbDone; }
    // Finished with a 2xx status and a body within the size limit.
    bool Succeeded() const { return mbDone && mError.empty(); }
    long StatusCode() const { return mStatusCode; }   // 0 when no answer arrived
    const std::string& Body() const { return mBody; } // what arrived (empty for a failed transfer)
    const std::string& Error() const { return mError; } // empty when it succeeded
    int TransportCode() const { return mTransportCode; } // the transport's own error code; 0 when it went well
    const std::string& Url() const { return mUrl; }

    // The client's side: ends the request. A non-empty error fails it, and a
    // failed request hands over no half body.
    void Complete(long statusCode, std::string body, std::string error, int transportCode = 0) {
        mStatusCode = statusCode;
        mTransportCode = transportCode;
        mError = std::move(error);
        mBody = mError.empty() ? std::move(body) : std::string();
        mbDone = true;
    }

private:
    std::string mUrl;
    std::string mBody;
    std::string mError;
    long mStatusCode = 0;
    int mTransportCode = 0;
    bool mbDone = false;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

class HttpClient {
public:
    using Field = std::pair<std::string, std::string>;

    virtual ~HttpClient() = default;

    // ---- requests (never null; a request that cannot start is done at once with its error) ----
    // POST application/x-www-form-urlencoded.
    virtual HttpRequestPtr PostForm(std::string_view url, const std::vector<Field>& fields) = 0;
    virtual HttpRequestPtr Get(std::string_view url) = 0;

    // ---- frame work ----
    // Moves every transfer on and finishes those that ended. Cheap and
    // allocation-free when nothing is in flight.
    virtual void Poll() = 0;
    virtual size_t InFlight() const = 0;
};

} // namespace Frostrun::Platform
