// The analytics service: named events with a parameter set, handed over by the
// game's telemetry. DataFolderAnalytics is the desktop one (JSON lines in the
// data folder); tests hand in a recording double.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Frostrun::Platform {

// Integers, except a character's GUID, which goes as text.
using AnalyticsValue = std::variant<int32_t, std::string>;
// In the order the event lists them.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    // The result is the service's business: the game never waits on it.
    virtual void CustomEvent(std::string_view eventName, const AnalyticsParams& params) = 0;
    // Events kept in memory reach storage (suspend, quit).
    virtual void Flush() = 0;
};

} // namespace Frostrun::Platform
