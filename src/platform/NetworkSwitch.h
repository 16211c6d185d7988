// The game's connection with an off switch: an HTTP client that passes every
// request to the real one, or, while switched off, fails each at once as a
// machine without a network would. The automation's `net offline` and anything
// that asks "are we online" (adverts, downloads) read the same switch.
#pragma once

#include "platform/HttpClient.h"

namespace Frostrun::Platform {

class NetworkSwitch : public HttpClient {
public:
    static constexpr const char* OFFLINE_ERROR = "No network connection (switched off)";

    explicit NetworkSwitch(HttpClient& connection) : mConnection(connection) {}

    bool IsOnline() const { return mbOnline; }
    // Requests already under way finish on the real connection.
    void SetOnline(bool bOnline) { mbOnline = bOnline; }

    HttpRequestPtr PostForm(std::string_view url, const std::vector<Field>& fields) override;
    HttpRequestPtr Get(std::string_view url) override;
    void Poll() override { mConnection.Poll(); }
    size_t InFlight() const override { return mConnection.InFlight(); }

private:
    HttpRequestPtr Refused(std::string_view url) const;

    HttpClient& mConnection; // outlives us
    bool mbOnline = true;
};

} // namespace Frostrun::Platform
