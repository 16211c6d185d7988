// Script steps of the outside services: what the telemetry wrote.
#include <string>

#include "app/AppMain.h"
#include "app/AppServices.h"
#include "app/ScriptSteps.h"
#include "engine/resources/Json.h"
#include "platform/DataFolder.h"
#include "platform/DataFolderAnalytics.h"

namespace Frostrun {

namespace {

struct EventCheck {
    std::string name;
    bool bWanted = true;
};

// Whether a line of the events files (the rotated one too) names the event.
bool EventWritten(const Platform::DataFolder& data, const std::string& name) {
    for (const char* path : {Platform::DataFolderAnalytics::ROTATED_FILE, Platform::DataFolderAnalytics::EVENTS_FILE}) {
        std::optional<std::string> text = data.ReadText(path, Platform::DataFolderAnalytics::MAX_FILE_BYTES + 1);
        if (!text) continue;
        size_t start = 0;
        while (start < text->size()) {
            size_t end = text->find('\n', start);
            if (end == std::string::npos) end = text->size();
            const Engine::Json line = Engine::Json::parse(text->substr(start, end - start), nullptr, false);
            if (line.is_object() && line.contains("event") && line["event"] == name) return true;
            start = end + 1;
        }
    }
    return false;
}

void CheckEvent(ScriptContext& c, const EventCheck& a) {
    // What waits in memory counts as written once flushed, as a suspend would.
    if (AppMain::global) AppMain::global->FlushTelemetry();
    const Platform::DataFolder* data = AppServices::Current().dataFolder;
    const bool bWritten = data && EventWritten(*data, a.name);
    c.Check(bWritten == a.bWanted, std::string(a.bWanted ? "expected event " : "expected no event ") + a.name + " in " +
                                       Platform::DataFolderAnalytics::EVENTS_FILE);
}

} // namespace

const std::vector<ScriptStepRow>& ServiceScriptSteps() {
    static const std::vector<ScriptStepRow> rows = {
        StepRow<EventCheck>(
            {"expect event NAME", "expect noevent NAME"},
            "a telemetry event of that name was written / was never written (waiting events are flushed first)",
            [](ScriptWords& in, EventCheck& a) {
                a.bWanted = in.Verb() == "expect event";
                a.name = std::string(in.Word());
                return (!a.name.empty() && in.AtEnd()) || in.Fail(std::string(in.Verb()) + " needs one event name");
            },
            CheckEvent),
    };
    return rows;
}

} // namespace Frostrun
