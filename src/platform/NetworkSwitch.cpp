/*
 * Forwards requests to the real client while online and otherwise answers them itself, without
 * touching the connection.
 */
#include "platform/NetworkSwitch.h"

#include <memory>
#include <string>

namespace Frostrun::Platform {

// The request is already done on return, so no Poll is needed.
HttpRequestPtr NetworkSwitch::Refused(std::string_view url) const {
    auto request = std::make_shared<HttpRequest>(std::string(url));
    request->Complete(0, {}, OFFLINE_ERROR);
    return request;
}

HttpRequestPtr NetworkSwitch::PostForm(std::string_view url, const std::vector<Field>& fields) {
    return mbOnline ? mConnection.PostForm(url, fields) : Refused(url);
}

HttpRequestPtr NetworkSwitch::Get(std::string_view url) { return mbOnline ? mConnection.Get(url) : Refused(url); }

} // namespace Frostrun::Platform
