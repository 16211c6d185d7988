// The desktop address opener hands the address to the handler as one argument:
// no shell reads it, so characters a shell would act on stay part of the address.
// A stand-in "xdg-open" on PATH writes what it was given.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/TempFolder.h"
#include "platform/UrlOpener.h"

using FrostrunTest::TempFolder;

namespace {

// Sets PATH for one test and puts the old one back.
class PathOverride {
public:
    explicit PathOverride(const std::string& path) {
        if (const char* old = std::getenv("PATH")) mOld = old;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathOverride() { ::setenv("PATH", mOld.c_str(), 1); }

private:
    std::string mOld;
};

} // namespace

TEST(DesktopUrlOpener, TheAddressReachesTheHandlerAsOneArgumentNoShellReads) {
    TempFolder temp;
    const std::string record = temp / "argv.txt";
    const std::string marker = temp / "shell-ran";
    temp.WriteRaw("xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record + "'\n");
    ::chmod((temp / "xdg-open").c_str(), 0755);
    PathOverride path(temp.Path() + ":/usr/bin:/bin");

    const std::string url = "https://example.org/?a=1&b=$(touch " + marker + ");`touch " + marker + "`|x;y";
    Frostrun::Platform::SdlUrlOpener opener;
    EXPECT_TRUE(opener.OpenUrl(url));
    // The handler runs in a process of its own.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the write may still be finishing
    EXPECT_EQ(temp.ReadRaw("argv.txt"), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(RecordedUrlOpener, KeepsEveryAddressAndHandsItOnOrOpensNothing) {
    struct System : Frostrun::Platform::UrlOpener {
        bool OpenUrl(std::string_view url) override {
            opened.emplace_back(url);
            return bAccepts;
        }
        std::vector<std::string> opened;
        bool bAccepts = false;
    } system;
    Frostrun::Platform::RecordedUrlOpener forwarding(&system);
    EXPECT_FALSE(forwarding.OpenUrl("https://a.example/")); // the system's answer comes back
    EXPECT_EQ(system.opened, std::vector<std::string>{"https://a.example/"});
    EXPECT_EQ(forwarding.Asked(), std::vector<std::string>{"https://a.example/"});

    Frostrun::Platform::RecordedUrlOpener headless(nullptr);
    EXPECT_TRUE(headless.OpenUrl("https://b.example/"));
    EXPECT_TRUE(headless.OpenUrl("https://c.example/"));
    EXPECT_EQ(headless.Asked(), (std::vector<std::string>{"https://b.example/", "https://c.example/"}));
}
