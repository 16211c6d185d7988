/*
 * Turns a save record into MessagePack bytes and back. Encoding writes the fields that the
 * record's version has. Decoding runs in stages, each guarding the next: the size limit, a walk
 * over the raw framing, the library's decoder, then the version, which decides which fields are
 * read. The first failure stops the work and leaves its reason in the result, and the record is
 * handed over only after every stage has passed.
 */
#include "run/MetricsSaveFile.h"

#include <cstdint>
#include <vector>

namespace Frostrun {

namespace {

using Engine::Json;

constexpr int MAX_DEPTH = 8; // our deepest value (a high-score entry) sits at depth 4

// Walks the MessagePack framing without building anything: one value, no
// trailing bytes, lengths inside the buffer, nesting at most MAX_DEPTH, no
// extension types. The decoder recurses per level, so a damaged file must not
// reach it with thousands of nested containers.
bool FramingIsSound(std::string_view bytes, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
    size_t at = 0;
    std::vector<std::uint64_t> pending; // values still owed by each open container
    pending.reserve(MAX_DEPTH);
    // Reads a big-endian number: the bytes 01 02 give 1 * 256 + 2 = 258. Since at never passes
    // size, the subtraction cannot wrap.
    auto readBig = [&](int width, std::uint64_t& out) {
        if (size - at < static_cast<size_t>(width)) return false;
        out = 0;
        for (int i = 0; i < width; ++i) out = (out << 8) | data[at++];
        return true;
    };
    auto skip = [&](std::uint64_t n) {
        // Compares with the bytes left instead of adding n to at, so a huge length cannot overflow
        // the sum.
        if (n > size - at) return false;
        at += static_cast<size_t>(n);
        return true;
    };
    bool bFirst = true;
    // The first pass reads the root value, which no container owes. For the bytes 81 a1 61 05, the
    // map owes 2 values, the string and the number bring that to 0, the map is popped, and the
    // walk ends with at = 4, the full size.
    while (bFirst || !pending.empty()) {
        if (!bFirst) {
            if (pending.back() == 0) {
                pending.pop_back();
                continue;
            }
            // Paid off before the value is read, because a nested container pushes its own count
            // on top and this one would no longer be at the back.
            --pending.back();
        }
        bFirst = false;
        if (at >= size) {
            error = "truncated";
            return false;
        }
        unsigned char tag = data[at++];
        std::uint64_t length = 0;
        std::uint64_t children = 0;
        bool bContainer = false;
        bool bOk = true;
        // Small integers, nil, false and true are complete in their tag byte, so there is nothing
        // to skip.
        if (tag <= 0x7f || tag >= 0xe0 || tag == 0xc0 || tag == 0xc2 || tag == 0xc3) {
        } else if (tag >= 0x80 && tag <= 0x8f) {
            // Each map entry owes a key and a value, so tag 0x82 gives 4 children.
            children = 2u * (tag & 0x0fu), bContainer = true;
        } else if (tag >= 0x90 && tag <= 0x9f) {
            children = tag & 0x0fu, bContainer = true;
        } else if (tag >= 0xa0 && tag <= 0xbf) {
            // The low five bits are the string's length: 0xa5 skips 5 bytes.
            bOk = skip(tag & 0x1fu);
        } else {
            switch (tag) {
            case 0xc4: bOk = readBig(1, length) && skip(length); break;
            case 0xc5: bOk = readBig(2, length) && skip(length); break;
            case 0xc6: bOk = readBig(4, length) && skip(length); break;
            case 0xca: bOk = skip(4); break;
            case 0xcb: bOk = skip(8); break;
            case 0xcc: case 0xd0: bOk = skip(1); break;
            case 0xcd: case 0xd1: bOk = skip(2); break;
            case 0xce: case 0xd2: bOk = skip(4); break;
            case 0xcf: case 0xd3: bOk = skip(8); break;
            case 0xd9: bOk = readBig(1, length) && skip(length); break;
            case 0xda: bOk = readBig(2, length) && skip(length); break;
            case 0xdb: bOk = readBig(4, length) && skip(length); break;
            case 0xdc: bOk = readBig(2, children), bContainer = true; break;
            case 0xdd: bOk = readBig(4, children), bContainer = true; break;
            // The count is doubled in 64 bits, so even the largest 32-bit count in the case below
            // cannot overflow.
            case 0xde: bOk = readBig(2, children), children *= 2, bContainer = true; break;
            case 0xdf: bOk = readBig(4, children), children *= 2, bContainer = true; break;
            default:
                error = "unsupported MessagePack type";
                return false;
            }
        }
        if (!bOk) {
            error = "truncated";
            return false;
        }
        if (bContainer) {
            // Every child takes at least one byte, so a count beyond the rest is damage.
            if (children > size - at) {
                error = "container larger than the file";
                return false;
            }
            // Tested before the push, so eight containers may be open at once and a ninth is
            // refused, even an empty one.
            if (static_cast<int>(pending.size()) >= MAX_DEPTH) {
                error = "nested too deeply";
                return false;
            }
            pending.push_back(children);
        }
    }
    if (at != size) {
        error = "bytes after the save record";
        return false;
    }
    return true;
}

std::optional<int> Int32(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // Unsigned values are tested in their own type first; one above the signed 64-bit range would
    // otherwise turn negative in the conversion. 2147483647 passes and 2147483648 is refused.
    if (value.is_number_unsigned()) {
        std::uint64_t v = value.get<std::uint64_t>();
        if (v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    std::int64_t v = value.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// A required 32-bit integer member; sets error when it is missing or of another kind.
bool ReadInt(const Json& map, const char* name, int& out, std::string& error) {
    const Json* member = Engine::JsonReader::Member(map, name);
    std::optional<int> value = member ? Int32(*member) : std::nullopt;
    // A failure returns before out is written, so the caller's default stays.
    if (!value) {
        error = std::string(member ? "wrong type of " : "missing ") + name;
        return false;
    }
    out = *value;
    return true;
}

bool ReadHighScores(const Json& member, std::vector<LevelHighScore>& out, std::string& error) {
    const Json* list = member.is_object() ? Engine::JsonReader::Member(member, "mHighScores") : nullptr;
    if (!list || !list->is_array()) {
        error = "wrong type of mHighScore";
        return false;
    }
    out.reserve(list->size());
    for (const Json& entry : *list) {
        LevelHighScore score;
        if (!entry.is_object() || !ReadInt(entry, "WorldID", score.WorldID, error) ||
            !ReadInt(entry, "LevelID", score.LevelID, error) || !ReadInt(entry, "Score", score.Score, error)) {
            // ReadInt's message, which names the field, is kept; an entry that is not a map never
            // reaches ReadInt and gets the general message.
            if (error.empty() || !entry.is_object()) error = "wrong type of a high-score entry";
            return false;
        }
        out.push_back(score);
    }
    return true;
}

} // namespace

std::string MetricsSaveFile::Encode(const SerializeMetricData& record) {
    Json map = Json::object();
    map["mVersion"] = record.mVersion;
    if (record.mHighScore) {
        Json list = Json::array();
        for (const LevelHighScore& score : *record.mHighScore)
            list.push_back(Json{{"WorldID", score.WorldID}, {"LevelID", score.LevelID}, {"Score", score.Score}});
        map["mHighScore"] = Json{{"mHighScores", std::move(list)}};
    } else {
        // Nil decodes to no list, whereas an empty list is written as an empty array and decodes
        // to an empty vector.
        map["mHighScore"] = nullptr;
    }
    // Version 2 leaves the key out altogether; later versions write nil when the record has no
    // unlock list.
    if (record.mVersion >= SERIALIZE_UNLOCK_LIST_VERSION) map["mUnlockList"] = record.mUnlockList ? *record.mUnlockList : Json();
    map["mTotalSessionsPlayed"] = record.mTotalSessionsPlayed;
    map["mTotalSessionsWon"] = record.mTotalSessionsWon;
    map["mRateSessionsWon"] = record.mRateSessionsWon;
    map["mGameRated"] = record.mGameRated;
    map["mPlayerCoins"] = record.mPlayerCoins;
    if (record.mVersion >= SERIALIZE_UNLOCK_LIST_VERSION) map["mNumSpinners"] = record.mNumSpinners;
    std::vector<std::uint8_t> bytes = Json::to_msgpack(map);
    return std::string(bytes.begin(), bytes.end());
}

MetricsSaveFile::DecodeResult MetricsSaveFile::Decode(std::string_view bytes) {
    DecodeResult result;
    if (bytes.size() > MAX_FILE_BYTES) {
        result.error = "file too large";
        return result;
    }
    // Has to run before from_msgpack, whose recursion depth is then bounded by MAX_DEPTH.
    if (!FramingIsSound(bytes, result.error)) return result;
    Json map;
    try {
        // The last two arguments demand that all bytes are consumed and ask for a discarded value
        // instead of an exception. The catch turns whatever is still thrown into the same
        // discarded value, so one test covers both.
        map = Json::from_msgpack(bytes.begin(), bytes.end(), true, false);
    } catch (const std::exception&) {
        map = Json(Json::value_t::discarded);
    }
    if (map.is_discarded()) {
        result.error = "not MessagePack";
        return result;
    }
    if (!map.is_object()) {
        result.error = "not a map of fields";
        return result;
    }
    SerializeMetricData record;
    // An alias of the result's error, so a message set by a helper is already in place at each
    // early return.
    std::string& error = result.error;
    if (!ReadInt(map, "mVersion", record.mVersion, error)) return result;
    // Checked before the other fields, because the version decides which of them are read.
    if (record.mVersion < SERIALIZE_METRIC_VERSION || record.mVersion > SERIALIZE_UNLOCK_LIST_GUID_VERSION) {
        error = "unknown version " + std::to_string(record.mVersion);
        return result;
    }
    if (const Json* scores = Engine::JsonReader::Member(map, "mHighScore"); scores && !scores->is_null()) {
        std::vector<LevelHighScore> list;
        if (!ReadHighScores(*scores, list, error)) return result;
        record.mHighScore = std::move(list);
    }
    bool bHasUnlocks = record.mVersion >= SERIALIZE_UNLOCK_LIST_VERSION;
    // A version 2 file that carries this key anyway has it ignored, whatever its type.
    if (const Json* unlocks = Engine::JsonReader::Member(map, "mUnlockList"); bHasUnlocks && unlocks && !unlocks->is_null()) {
        if (!unlocks->is_object()) {
            error = "wrong type of mUnlockList";
            return result;
        }
        record.mUnlockList = *unlocks;
    }
    if (!ReadInt(map, "mTotalSessionsPlayed", record.mTotalSessionsPlayed, error) ||
        !ReadInt(map, "mTotalSessionsWon", record.mTotalSessionsWon, error) ||
        !ReadInt(map, "mRateSessionsWon", record.mRateSessionsWon, error) ||
        !ReadInt(map, "mGameRated", record.mGameRated, error) ||
        !ReadInt(map, "mPlayerCoins", record.mPlayerCoins, error))
        return result;
    // Version 2 skips the read, and the spinner count keeps its default of 0.
    if (bHasUnlocks && !ReadInt(map, "mNumSpinners", record.mNumSpinners, error)) return result;
    // Set only here, so a failure in a late field never hands out a half-filled record.
    result.record = std::move(record);
    return result;
}

} // namespace Frostrun
