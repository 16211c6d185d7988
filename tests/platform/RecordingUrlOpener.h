// A URL opener double: records the addresses asked for and answers as told.
#pragma once

#include <string>
#include <vector>

#include "platform/UrlOpener.h"

namespace FrostrunTest {

class RecordingUrlOpener : public Frostrun::Platform::UrlOpener {
public:
    bool OpenUrl(std::string_view url) override {
        opened.emplace_back(url);
        return bAccepts;
    }

    std::vector<std::string> opened;
    bool bAccepts = true; // false: the system refuses
};

} // namespace FrostrunTest
