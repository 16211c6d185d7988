// An analytics double: keeps every event handed over, in order, and counts flushes.
#pragma once

#include <string>
#include <vector>

#include "platform/AnalyticsSink.h"

namespace FrostrunTest {

class RecordingAnalytics : public Frostrun::Platform::AnalyticsSink {
public:
    struct Event {
        std::string name;
        Frostrun::Platform::AnalyticsParams params;
    };

    void CustomEvent(std::string_view eventName, const Frostrun::Platform::AnalyticsParams& params) override {
        events.push_back({std::string(eventName), params});
    }
    void Flush() override { ++flushes; }

    // The event's integer parameter; -1 when it has none of that name.
    static int IntParam(const Event& event, const std::string& key) {
        for (const auto& [k, v] : event.params)
            if (k == key) return std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : -1;
        return -1;
    }
    static std::vector<std::string> Keys(const Event& event) {
        std::vector<std::string> keys;
        for (const auto& [k, v] : event.params) keys.push_back(k);
        return keys;
    }

    std::vector<Event> events;
    int flushes = 0;
};

} // namespace FrostrunTest
