// Runs the real game binary headless with a script in a temporary data folder.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/TempFolder.h"

namespace FrostrunTest {

struct RunResult {
    int status = -1;
    std::string output; // what the command printed
};

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a shell command to its end: what it printed on stdout (add "2>&1" to the
// command for stderr too) and its exit status (-1 when it did not exit).
inline RunResult RunCommand(const std::string& command) {
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

class HeadlessRun : public ::testing::Test {
protected:
    RunResult Run(const std::string& script, const std::string& extra = "") {
        folder.WriteRaw("script.txt", script);
        return RunCommand(std::string(FROSTRUN_BINARY) + " --headless --data-dir " + Quote(folder / "data") +
                          " --script " + Quote(folder / "script.txt") + " " + extra + " 2>&1");
    }

    TempFolder folder;
};

} // namespace FrostrunTest
