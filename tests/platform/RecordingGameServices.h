// A game-service double: sign-in answers as told, every call is recorded in
// order ("signin", "progress ID", "score BOARD S", "reset"), and the records
// and scores are kept as a service would.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/GameServices.h"

namespace FrostrunTest {

// Answers each request before the call returns, running the callback, if one was given, as its
// last step. Tests steer it through the public fields bSignInSucceeds and descriptions, and read
// back calls, records, reported and scores. Being signed in is not a condition for the other
// calls: they work the same either way.
class RecordingGameServices : public Frostrun::Platform::GameServices {
public:
    using AchievementDescription = Frostrun::Platform::AchievementDescription;
    using AchievementRecord = Frostrun::Platform::AchievementRecord;

    void SignIn(Done done) override {
        calls.push_back("signin");
        // Set before the callback runs, so IsSignedIn already agrees inside it. A failed sign-in
        // also ends an earlier successful one.
        mbSignedIn = bSignInSucceeds;
        if (done) done(mbSignedIn);
    }
    bool IsSignedIn() const override { return mbSignedIn; }
    void SetDebugLogging(bool bOn) override { bDebugLogging = bOn; }

    void LoadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) override {
        if (done) done(descriptions);
    }
    void LoadAchievements(std::function<void(std::vector<AchievementRecord>)> done) override {
        std::vector<AchievementRecord> list;
        for (const auto& [id, r] : records) list.push_back(r);
        if (done) done(list);
    }
    void ReportProgress(const std::string& id, double percent, Done done) override {
        calls.push_back("progress " + id);
        reported[id] = percent;
        AchievementRecord& r = records[id];
        r.id = id;
        // The record never goes down: after 100 and then 60 it stays at 100 and completed, while
        // reported holds 60.
        r.percentCompleted = std::max(r.percentCompleted, percent);
        r.bCompleted = r.percentCompleted >= 100.0;
        if (done) done(true);
    }
    void ResetAchievements(Done done) override {
        calls.push_back("reset");
        // Leaves reported alone, so a test can still see what was sent before the reset.
        records.clear();
        if (done) done(true);
    }
    void ReportScore(const std::string& board, int64_t score) override {
        calls.push_back("score " + board + " " + std::to_string(score));
        scores[board].push_back(score);
    }
    void LoadScores(const std::string& board, std::function<void(std::vector<int64_t>)> done) override {
        // Sorts a copy, highest first, so scores keeps the order of reporting. Asking for an
        // unknown board adds an empty entry for it.
        std::vector<int64_t> s = scores[board];
        std::sort(s.begin(), s.end(), std::greater<>());
        if (done) done(s);
    }

    bool bSignInSucceeds = true;
    bool bDebugLogging = false;
    std::vector<AchievementDescription> descriptions;
    std::map<std::string, AchievementRecord> records;
    std::map<std::string, double> reported; // the last percentage reported per id
    std::map<std::string, std::vector<int64_t>> scores;
    std::vector<std::string> calls;

private:
    bool mbSignedIn = false;
};

} // namespace FrostrunTest
