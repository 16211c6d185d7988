// Hands a picture and a text on for the player to share. DesktopSharing keeps
// both in the data folder ("screenshots/share.png" and "share.txt") and copies
// the text to the clipboard, since a desktop has no share sheet.
#pragma once

#include <string>
#include <string_view>

namespace Frostrun::Platform {

class DataFolder;

class Sharing {
public:
    static constexpr const char* SHARE_SUB_FOLDER = "screenshots";
    static constexpr const char* SHARE_FILE_NAME = "share";
    static constexpr const char* SHARE_EXT = "png";
    static constexpr const char* SHARE_TEXT_EXT = "txt";

    struct Result {
        bool bImage = false;     // the picture file exists after writing
        bool bText = false;      // the text file exists after writing
        bool bClipboard = false; // the text is on the clipboard
        std::string folder;      // absolute folder both files are in
    };

    virtual ~Sharing() = default;
    // png: the encoded picture, empty for a text-only share. Replaces an earlier share.
    virtual Result ShareText(std::string_view subject, std::string_view body, std::string_view png) = 0;
};

class DesktopSharing : public Sharing {
public:
    // bClipboard false (headless runs): the text is only written.
    DesktopSharing(DataFolder& folder, bool bClipboard) : mFolder(folder), mbClipboard(bClipboard) {}
    Result ShareText(std::string_view subject, std::string_view body, std::string_view png) override;

    static std::string ImagePath(); // "screenshots/share.png"
    static std::string TextPath();  // "screenshots/share.txt"

private:
    DataFolder& mFolder; // outlives this
    bool mbClipboard;
};

} // namespace Frostrun::Platform
