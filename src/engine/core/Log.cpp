/*
 * Counts each log line by level, prints it to stderr when the settings allow, and passes it to the
 * registered sinks. Info, Warning and Error all go through Write, and one mutex guards the counts,
 * the settings and the sink list. LogCapture registers itself as a sink for its lifetime, keeps
 * copies of the lines and answers searches over them.
 */
#include "engine/core/Log.h"

#include <array>
#include <cstdio>
#include <mutex>

namespace Engine {

namespace {

struct LogState {
    // Recursive because a sink that logs enters Write again on the same thread, where a plain
    // mutex could deadlock.
    std::recursive_mutex mutex; // the game is single-threaded, but helper threads (tools, tests) may log
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextHandle = 1;
    bool bPrint = true;
    LogLevel minPrint = LogLevel::Info;
    // Indexed by the LogLevel value, so a new level needs a further slot.
    std::array<int, 3> counts{};
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.counts[static_cast<int>(level)]++;
    if (s.bPrint && level >= s.minPrint) {
        // A string_view need not end in a NUL, so the length is passed with the text.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    // Sinks run with the lock held and must not add or remove sinks, which would upset this loop.
    for (auto& [handle, sink] : s.sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int handle = s.nextHandle++;
    s.sinks.emplace_back(handle, std::move(sink));
    return handle;
}

void Log::RemoveSink(int handle) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [handle](const auto& entry) { return entry.first == handle; });
}

void Log::SetPrintToStderr(bool bOn) {
    std::lock_guard lock(State().mutex);
    State().bPrint = bOn;
}

void Log::SetMinimumStderrLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minPrint = level;
}

int Log::Count(LogLevel level) {
    std::lock_guard lock(State().mutex);
    return State().counts[static_cast<int>(level)];
}

LogCapture::LogCapture() {
    // The sink holds this pointer, so the object must stay where it is until the destructor
    // removes the sink.
    mHandle = Log::AddSink([this](LogLevel level, std::string_view text) {
        mLines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(mHandle); }

bool LogCapture::Contains(std::string_view text) const {
    for (const Line& line : mLines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const Line& line : mLines)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::HasExact(LogLevel level, std::string_view text) const {
    for (const Line& line : mLines)
        if (line.level == level && line.text == text) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const Line& line : mLines) n += line.level == level;
    return n;
}

int LogCapture::CountContaining(std::string_view text) const {
    int n = 0;
    // Counts matching lines, not matches: a line with the text twice adds 1.
    for (const Line& line : mLines) n += line.text.find(text) != std::string::npos;
    return n;
}

} // namespace Engine
