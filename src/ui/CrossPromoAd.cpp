/*
 * Reads cross-promotion data from JSON and keeps the entries whose link and picture path pass
 * strict checks. ParseCrossPromo cleans each message with PlainText, then tests the link with
 * IsSafeLink and the picture with IsSafeImagePath. A refused entry is logged and dropped while the
 * others are still read.
 */
#include "ui/CrossPromoAd.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "toolbox/Utf8Case.h"

using Tinmoth::Toolbox::Utf8Case;

namespace Frostrun {

namespace {

// Space (0x20) is refused as well, so neither links nor picture paths may contain blanks.
bool IsPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F;
    });
}

// Only text is lower-cased, so end must be given in lower case.
bool EndsWithNoCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
    return true;
}

// The length of the UTF-8 sequence starting with lead (1 for anything malformed).
std::size_t SequenceLength(unsigned char lead) {
    // Looks at the lead byte alone. A stray continuation byte (0x80 to 0xBF) gives 1 and is left
    // for the caller's validity check to reject.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

} // namespace

bool CrossPromoAd::IsSafeLink(std::string_view url) {
    static constexpr std::string_view SCHEME = "https://";
    if (url.size() > MAX_LINK_BYTES || url.size() <= SCHEME.size()) return false;
    if (!IsPrintableAscii(url)) return false;
    for (std::size_t i = 0; i < SCHEME.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != SCHEME[i]) return false;
    // A host must follow: "https:///x" or "https://@x" names none we would trust.
    const char first = url[SCHEME.size()];
    return first != '/' && first != '@' && first != '\\' && first != ':' && first != '?' && first != '#';
}

bool CrossPromoAd::IsSafeImagePath(std::string_view path) {
    if (path.empty() || path.size() > MAX_IMAGE_PATH_BYTES || !IsPrintableAscii(path)) return false;
    if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    // Runs while start <= size so that a trailing slash still yields an empty last part and is
    // refused: for "a/" the second pass starts at 2, the size. For "a/b.png" the parts are "a" and
    // "b.png", then start is 8 and the loop ends.
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return EndsWithNoCase(path, ".png") || EndsWithNoCase(path, ".jpg") || EndsWithNoCase(path, ".jpeg");
}

// Walks the text one UTF-8 character at a time. The limit counts characters kept, not bytes, hence
// four bytes for each in the reserve.
std::string CrossPromoAd::PlainText(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), MAX_MESSAGE_CHARS * 4));
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size() && chars < MAX_MESSAGE_CHARS;) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = SequenceLength(lead);
        const std::string_view character = text.substr(i, length);
        // A sequence cut off by the end of the text comes back shorter than its length and is
        // treated as malformed.
        if (character.size() != length || !Utf8Case::IsValid(character)) {
            ++i; // a malformed byte alone is dropped; what follows it may still be good
            continue;
        }
        i += length;
        if (length == 1 && (lead < 0x20 || lead == 0x7F)) {
            // Line breaks and tabs become one space, but not at the start or after a space:
            // "a\r\nb" gives "a b". Other control characters vanish without one.
            if ((lead == '\n' || lead == '\r' || lead == '\t') && !out.empty() && out.back() != ' ') {
                out += ' ';
                ++chars;
            }
            continue;
        }
        // C1 controls (U+0080..U+009F) and the bidirectional overrides could hide or reorder text.
        if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0) continue;
        // The bytes E2 80 AA to E2 80 AE encode U+202A to U+202E.
        if (length == 3 && lead == 0xE2 && static_cast<unsigned char>(character[1]) == 0x80 &&
            (static_cast<unsigned char>(character[2]) >= 0xAA && static_cast<unsigned char>(character[2]) <= 0xAE))
            continue;
        out.append(character);
        ++chars;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// bParsed stays false only when the text is not a JSON object. An object without "AdData" still
// counts as parsed and simply has no ads.
CrossPromoFile ParseCrossPromo(std::string_view text) {
    CrossPromoFile file;
    Engine::JsonParseResult parsed = Engine::JsonReader::Parse(text, Engine::JsonEscapes::Decode);
    if (!parsed.value || !parsed.value->is_object()) {
        Engine::Log::Warning("Cross-promotion data does not parse: " + (parsed.error.empty() ? "not a JSON object" : parsed.error));
        return file;
    }
    file.bParsed = true;
    const Engine::Json& doc = *parsed.value;
    if (const Engine::Json* init = Engine::JsonReader::Member(doc, "InitData"); init && init->is_array()) {
        for (const Engine::Json& element : *init) {
            const Engine::Json* id = element.is_object() ? Engine::JsonReader::Member(element, "showidpc") : nullptr;
            if (id && id->is_number()) {
                // When several elements carry a numeric "showidpc", the last one wins.
                file.bHasShowId = true;
                file.showId = Engine::JsonReader::GetInt(element, "showidpc");
            }
        }
    }
    if (const Engine::Json* ads = Engine::JsonReader::Member(doc, "AdData"); ads && ads->is_array()) {
        for (const Engine::Json& element : *ads) {
            if (!element.is_object()) continue;
            const int id = Engine::JsonReader::GetInt(element, "id");
            // Cleaned before lower-casing, so ToLower only receives valid UTF-8.
            std::string message = Utf8Case::ToLower(CrossPromoAd::PlainText(Engine::JsonReader::GetString(element, "message")));
            std::string link = Engine::JsonReader::GetString(element, "linkurl");
            std::string image = Engine::JsonReader::GetString(element, "imageurl");
            // A promotion with one unsafe part is not trusted with the others.
            if (!link.empty() && !CrossPromoAd::IsSafeLink(link)) {
                Engine::Log::Warning("Cross-promotion " + std::to_string(id) + " dropped: link refused (https only, plain, at most 2 KB)");
                continue;
            }
            if (!image.empty() && !CrossPromoAd::IsSafeImagePath(image)) {
                Engine::Log::Warning("Cross-promotion " + std::to_string(id) + " dropped: picture path refused (a relative .png or .jpg path)");
                continue;
            }
            // A later entry with the same id replaces the earlier one; a refused entry never gets
            // here, so it leaves the earlier one in place.
            file.ads[id] = std::make_unique<CrossPromoAd>(id, std::move(message), std::move(link), std::move(image));
        }
    }
    return file;
}

} // namespace Frostrun
