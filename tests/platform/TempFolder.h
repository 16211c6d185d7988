// A fresh folder under the system temp folder, removed with everything in it
// when the test ends. Used by the platform and app tests that touch files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace FrostrunTest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "frostrun-test-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) mPath = made;
    }
    ~TempFolder() {
        std::error_code ec;
        // Tests may leave read-only folders behind; make them removable first.
        for (auto it = std::filesystem::recursive_directory_iterator(mPath, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(mPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

    // Raw file access that does not go through the code under test.
    void WriteRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream(mPath + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string ReadRaw(const std::string& name) const {
        std::ifstream in(mPath + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Has(const std::string& name) const { return std::filesystem::exists(mPath + "/" + name); }

private:
    std::string mPath; // empty only when the temp folder could not be made
};

} // namespace FrostrunTest
