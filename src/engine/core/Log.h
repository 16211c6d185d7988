// The engine's log: error, warning and info lines. The game prints them to
// stderr; tests capture them (LogCapture) to assert exact texts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Sinks get every line; returns a handle for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int handle);

    // The stderr printer is on by default; tests turn it off to keep output short.
    static void SetPrintToStderr(bool bOn);
    static void SetMinimumStderrLevel(LogLevel level);

    // Lines written since start-up, by level (cheap; read by the automation runner).
    static int Count(LogLevel level);
};

// Records every line while alive.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return mLines; }
    bool Contains(std::string_view text) const;                    // any level, substring
    bool Contains(LogLevel level, std::string_view text) const;
    bool HasExact(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    int CountContaining(std::string_view text) const;
    void Clear() { mLines.clear(); }

private:
    std::vector<Line> mLines;
    int mHandle;
};

} // namespace Engine
