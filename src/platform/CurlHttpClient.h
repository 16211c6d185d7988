// The desktop HTTP client: libcurl's multi interface, every transfer moved on
// by Poll() on the main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/HttpClient.h"

namespace Frostrun::Platform {

struct CurlTransfer;

class CurlHttpClient : public HttpClient {
public:
    struct Settings {
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 20000;
        size_t maxBodyBytes = 4u << 20; // a longer (or endless) answer fails the request

        // The whole request limited to `seconds`, the connect no longer than that; 0 keeps the defaults.
        static Settings WithTotalTimeout(double seconds);
    };

    CurlHttpClient();
    explicit CurlHttpClient(Settings settings);
    // Cancels whatever is still in flight: those requests end with "cancelled".
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Applies to requests started afterwards.
    void SetSettings(const Settings& settings) { mSettings = settings; }
    const Settings& GetSettings() const { return mSettings; }

    HttpRequestPtr PostForm(std::string_view url, const std::vector<Field>& fields) override;
    HttpRequestPtr Get(std::string_view url) override;
    void Poll() override;
    size_t InFlight() const override { return mInFlight.size(); }

private:
    HttpRequestPtr Start(std::unique_ptr<CurlTransfer> transfer, bool bPost);
    void Finish(CurlTransfer& transfer, int curlCode);

    Settings mSettings;
    void* mMulti = nullptr;                             // CURLM*; null when curl could not start
    std::vector<std::unique_ptr<CurlTransfer>> mInFlight; // started, not finished
};

} // namespace Frostrun::Platform
