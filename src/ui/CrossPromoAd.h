// One promotion of the cross-promotion screen (message, link, picture path,
// the downloaded picture once loaded) and the reading of "crosspromo.json".
// The file comes from the server, so everything in it is treated as outside
// input: links, picture paths and texts pass the checks below or are dropped.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace Frostrun {

class CrossPromoAd {
public:
    static constexpr std::size_t MAX_LINK_BYTES = 2048;
    static constexpr std::size_t MAX_IMAGE_PATH_BYTES = 256;
    static constexpr std::size_t MAX_MESSAGE_CHARS = 200;
    static constexpr std::size_t MAX_IMAGE_BYTES = 2u << 20;
    static constexpr int MAX_IMAGE_SIDE = 2048; // pixels

    CrossPromoAd(int id, std::string message, std::string linkUrl, std::string imageUrl)
        : mId(id), mMessage(std::move(message)), mLinkURL(std::move(linkUrl)), mImageURL(std::move(imageUrl)) {}

    // Frees the picture, if there is one.
    void DestroyAd() { mTexture.Free(); mTextureLoaded = false; }
    void SetTexture(Engine::Texture texture) {
        mTexture = std::move(texture);
        mTextureLoaded = mTexture.Id() != 0;
    }

    // ---- the checks on outside input ----
    // "https://host…", at most MAX_LINK_BYTES, printable ASCII only (no spaces, no control characters).
    static bool IsSafeLink(std::string_view url);
    // A relative path on the game-data server ending in .png, .jpg or .jpeg: no
    // scheme, no leading "/", no "..", no backslash, printable ASCII, at most MAX_IMAGE_PATH_BYTES.
    static bool IsSafeImagePath(std::string_view path);
    // Valid UTF-8 without control characters (line breaks become spaces), cut to
    // MAX_MESSAGE_CHARS characters.
    static std::string PlainText(std::string_view text);

    int mId = 0;
    std::string mMessage;
    std::string mLinkURL;  // empty unless IsSafeLink
    std::string mImageURL; // empty unless IsSafeImagePath
    Engine::Texture mTexture; // none until loaded
    bool mTextureLoaded = false;
};

using CrossPromoMap = std::map<int, std::unique_ptr<CrossPromoAd>>;

struct CrossPromoFile {
    bool bParsed = false; // false: not JSON; nothing else is set
    bool bHasShowId = false;
    int showId = 0;       // the id for this platform ("showidpc"), last element wins
    CrossPromoMap ads;    // messages plain and lower case; a promotion with an unsafe link or path is left out
};

// Reads "crosspromo.json" ("InitData" and "AdData"); members of the wrong type take their defaults.
CrossPromoFile ParseCrossPromo(std::string_view text);

} // namespace Frostrun
