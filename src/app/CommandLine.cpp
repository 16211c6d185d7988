/*
 * Turns the program's arguments into a CommandLine in one pass from left to right, writing each
 * field as its flag is met. A flag's value is the argument after it, and numbers must parse
 * completely before their range is checked. The first error ends the pass with false and a text,
 * leaving earlier flags already written, so the result is only meaningful after true. When a
 * single-value flag is repeated, the last one wins.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace Frostrun {

namespace {

// Succeeds only if the whole text is one number that fits T. "12" passes, while "12x", an empty
// text, a leading space or plus sign, and an overflowing number all fail. The end pointer test is
// what catches "12x", because from_chars itself is content to stop at the x.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

} // namespace

const char* CommandLine::Usage() {
    return "usage: frostrun [--headless] [--data-dir DIR] [--assets DIR] [--fixed-dt SECONDS] [--seed N]\n"
           "                [--frames N] [--language NAME] [--script FILE] [--stats FILE]\n"
           "                [--server URL] [--probe-url URL] [--net-timeout SECONDS]\n"
           "                [--developer] [--window WIDTHxHEIGHT] [--scene boot|game|gallery|showroom|characters] [--version]\n"
           "       frostrun [--headless --frames N] --level FILE   (fly along a level file)\n"
           "       frostrun --play WORLD:LEVEL|next [--autopilot]   (straight into a run; next: the tutorial\n"
           "                first, then the main level)\n"
           "       frostrun --help-script [--markdown]   (the automation script's steps)\n"
           "       frostrun [--assets DIR] --check-level FILE...\n";
}

// The list must not include the program's own name, since element 0 is already read as a flag.
bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&](std::string& into) {
            // An argument starting with two dashes is never taken as a value, so "--script
            // --headless" reports the missing value instead of swallowing the next flag. A single
            // dash gets through, which leaves "-1" to the number checks.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                error = flag + " needs a value";
                return false;
            }
            // Moves i onto the value, so the loop's own step then goes past it to the next flag.
            into = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            out.bHeadless = true;
        } else if (flag == "--help" || flag == "-h") {
            out.bHelp = true;
        } else if (flag == "--help-script") {
            out.bHelpScript = true;
        } else if (flag == "--markdown") {
            out.bMarkdown = true;
        } else if (flag == "--version") {
            out.bVersion = true;
        } else if (flag == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (flag == "--assets") {
            if (!value(out.assetDir)) return false;
        } else if (flag == "--language") {
            if (!value(out.language)) return false;
        } else if (flag == "--script") {
            if (!value(out.scriptPath)) return false;
        } else if (flag == "--stats") {
            if (!value(out.statsPath)) return false;
        } else if (flag == "--server") {
            if (!value(out.serverUrl)) return false;
            // The comparison is case-sensitive, so the scheme has to be written in lower case.
            if (!out.serverUrl.starts_with("http://") && !out.serverUrl.starts_with("https://")) {
                error = "--server needs an http:// or https:// address, got " + out.serverUrl;
                return false;
            }
        } else if (flag == "--window") {
            if (!value(out.windowSize)) return false;
        } else if (flag == "--scene") {
            if (!value(out.sceneName)) return false;
        } else if (flag == "--level") {
            if (!value(out.levelFile)) return false;
        } else if (flag == "--play") {
            if (!value(v)) return false;
            if (v == "next") {
                out.bPlayNext = true;
                // Skips the WORLD:LEVEL parsing below, which would reject the word.
                continue;
            }
            const size_t colon = v.find(':');
            int32_t world = 0, level = 0;
            // "2:3" gives world 2 and level 3; "2:" and "1:2:3" fail in ParseNumber. The test for
            // a missing colon has to come first: npos + 1 wraps to 0, so a plain "5" would
            // otherwise be read as world 5, level 5.
            if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), world) ||
                !ParseNumber(v.substr(colon + 1), level) || world < 1 || level < 1) {
                error = "--play needs WORLD:LEVEL, two whole numbers from 1, or next (got " + v + ")";
                return false;
            }
            out.play = std::make_pair(world, level);
        } else if (flag == "--autopilot") {
            out.bAutopilot = true;
        } else if (flag == "--developer") {
            out.bDeveloper = true;
        } else if (flag == "--check-level") {
            while (i + 1 < args.size() && !args[i + 1].starts_with("--")) out.checkLevelFiles.push_back(args[++i]);
            // Files are gathered up to the next argument that starts with two dashes, and repeated
            // flags add to the same list.
            if (out.checkLevelFiles.empty()) {
                error = "--check-level needs at least one level file";
                return false;
            }
        } else if (flag == "--probe-url") {
            if (!value(out.probeUrl)) return false;
        } else if (flag == "--net-timeout") {
            if (!value(v)) return false;
            double seconds = 0;
            // from_chars accepts "inf" and "nan" for a double, hence isfinite: every comparison
            // with NaN is false, so the range tests alone would let it through. Exactly 600 is
            // allowed.
            if (!ParseNumber(v, seconds) || !std::isfinite(seconds) || seconds <= 0 || seconds > 600) {
                error = "--net-timeout needs a number of seconds up to 600, got " + v;
                return false;
            }
            out.netTimeoutSeconds = seconds;
        } else if (flag == "--fixed-dt") {
            if (!value(v)) return false;
            double dt = 0;
            // Zero is refused and 1 is allowed; 0.02, for example, means 50 frames per simulated
            // second.
            if (!ParseNumber(v, dt) || !std::isfinite(dt) || dt <= 0 || dt > 1) {
                error = "--fixed-dt needs a number of seconds between 0 and 1, got " + v;
                return false;
            }
            out.fixedDt = dt;
        } else if (flag == "--seed") {
            if (!value(v)) return false;
            uint32_t seed = 0;
            // The unsigned 32-bit type sets the range by itself: "-1" and "4294967296" both fail
            // to parse.
            if (!ParseNumber(v, seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, got " + v;
                return false;
            }
            out.seed = seed;
        } else if (flag == "--frames") {
            if (!value(v)) return false;
            int64_t frames = 0;
            if (!ParseNumber(v, frames) || frames < 1) {
                error = "--frames needs a whole number of at least 1, got " + v;
                return false;
            }
            out.frames = frames;
        } else {
            error = "unknown flag " + flag;
            return false;
        }
    }
    // Checked after the loop so that the two flags may come in either order.
    if (out.bMarkdown && !out.bHelpScript) {
        error = "--markdown only goes with --help-script";
        return false;
    }
    return true;
}

} // namespace Frostrun
