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
    std::string output; // stdout and stderr together
};

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class HeadlessRun : public ::testing::Test {
protected:
    RunResult Run(const std::string& script, const std::string& extra = "") {
        folder.WriteRaw("script.txt", script);
        std::string command = std::string(FROSTRUN_BINARY) + " --headless --data-dir " + Quote(folder / "data") +
                              " --script " + Quote(folder / "script.txt") + " " + extra + " 2>&1";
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

    TempFolder folder;
};

} // namespace FrostrunTest
