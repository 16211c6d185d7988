// An advert service double: readiness set per placement by the test, every
// question and advert recorded, and the advert's result delivered when the
// test says (Finish), as a real service reports it after the advert closes.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/AdvertService.h"

namespace FrostrunTest {

class RecordingAdverts : public Frostrun::Platform::AdvertService {
public:
    using AdvertResult = Frostrun::Platform::AdvertResult;

    void SetReady(const std::string& placement, bool bReady) {
        if (bReady) mReady.insert(placement);
        else mReady.erase(placement);
    }

    bool IsReady(std::string_view placement) const override {
        asked.emplace_back(placement);
        return !mOnResult && mReady.count(std::string(placement)) > 0;
    }
    bool Show(std::string_view placement, ResultCallback onResult) override {
        shown.emplace_back(placement);
        if (mOnResult) return false;
        mOnResult = std::move(onResult);
        return true;
    }
    bool IsShowing() const override { return static_cast<bool>(mOnResult); }
    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return true; }

    // Ends the advert showing with result; false when none shows.
    bool Finish(AdvertResult result) {
        if (!mOnResult) return false;
        ResultCallback onResult = std::move(mOnResult);
        mOnResult = nullptr;
        onResult(result);
        return true;
    }

    mutable std::vector<std::string> asked; // placements asked for readiness, in order
    std::vector<std::string> shown;         // placements an advert was asked for, refused ones too

private:
    std::set<std::string> mReady;
    ResultCallback mOnResult; // empty while none shows
};

} // namespace FrostrunTest
