// The course guide's rules a level file can break, checked over every level
// the world map names: length, checkpoints, a finish behind a calm run-out,
// lines that stay open with a safe gap, pool counts over seven planes, and the
// endless run-in and distance tiers. Crafted levels show each rule can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "track/LevelFile.h"
#include "track/TrackTestKit.h"

using Engine::Json;
using Engine::JsonReader;
using Frostrun::LevelChunk;

namespace {

// Columns run from 0 to 30. Cells cuts footprints to this range, and Lines compares the number of
// closed columns with it.
constexpr int COLS = 31;
// ReadLevel adds this for each plane before a cell and SequenceCounts divides by it to find the
// plane again, so it has to match the row count of the planes in the level files.
constexpr int ROWS = 20;
constexpr int POOL_WINDOW = 7;

struct Placed {
    std::string name;
    int x = 0, y = 0; // y counts rows from the chunk's start
};

// One drawing of a stretch of course. Chunks with the same sequence number are alternatives for
// the same place, so the rules group them with BySequence before they count anything along the
// course.
struct Chunk {
    std::string name;
    std::int32_t sequence = -1;
    bool bRand = false;
    std::uint32_t minDist = 0, maxDist = 0;
    int planes = 0;
    std::string stage;
    std::vector<Placed> cells;
};

// Half extents in cells, measured from the object's centre. The larger side is kept for both
// directions, so an uneven template is treated as if it were symmetrical.
struct Footprint {
    float halfX = 0, halfZ = 0;
};

// All treats Tutorial and Normal alike. They differ in the plane range the caller passes in, while
// Endless selects another set of rules.
enum class Kind { Tutorial, Normal, Endless };

std::vector<Chunk> ReadLevel(const Json& document) {
    std::vector<LevelChunk> read;
    // Issues found while reading are dropped here, so the rules judge the chunks that Read hands
    // back and say nothing about what it reported.
    Frostrun::LevelFile::Read(document, &TrackTest::ShippedCatalogue(), read, [](const Frostrun::LevelIssue&) {});
    std::vector<Chunk> chunks;
    for (const LevelChunk& in : read) {
        // The values are given in the order of Chunk's fields, so a field added or moved there
        // must be matched here. The empty braces at the end are the cells, filled below.
        Chunk c{in.mName, in.mSequence, in.mbRand, in.mMinDist, in.mMaxDist, static_cast<int>(in.mPlanes.size()),
                in.mStageObj, {}};
        // A cell key is row times columns plus column. With 31 columns, key 65 is column 3, row 2,
        // and on plane 1 the row becomes 22 counted from the chunk's start.
        for (std::size_t p = 0; p < in.mPlanes.size(); ++p)
            for (const Frostrun::Grid::Cell& cell : in.mPlanes[p].GridCells())
                c.cells.push_back({*cell.name, cell.key % in.mPlanes[p].NumCols(),
                                   cell.key / in.mPlanes[p].NumCols() + static_cast<int>(p) * ROWS});
        chunks.push_back(std::move(c));
    }
    return chunks;
}

// What a rider can hit of a template: the extent of its colliders tagged
// "Hazard" or "PitFall" (ramp sides included), none for everything else.
std::map<std::string, Footprint> ReadFootprints(const Json& catalogue) {
    std::map<std::string, Footprint> out;
    for (const Json& entry : catalogue) {
        const std::string name = JsonReader::GetString(entry, "assetname");
        const std::string text = TrackTest::ReadAsset("resources/" + name + ".json");
        // A catalogue entry without a template text gets no footprint, and so IsHazard says no for
        // it.
        if (text.empty()) continue;
        const Json root = TrackTest::Parse(text);
        bool bHazard = false;
        Footprint fp;
        // Colliders may sit at any depth, so the walk calls itself for each child. It needs
        // std::function because a plain lambda cannot name itself. The node it is given is not
        // tested for a tag, only its children are.
        std::function<void(const Json&)> walk = [&](const Json& node) {
            const Json* children = JsonReader::Member(node, "children");
            if (!children || !children->is_array()) return;
            for (const Json& child : *children) {
                const std::string tag = JsonReader::GetString(child, "tag");
                if (tag == "Hazard" || tag == "PitFall") {
                    const Json* pos = JsonReader::Member(child, "position");
                    const Json* scale = JsonReader::Member(child, "scale");
                    // Index 0 is across the slope and index 2 along it; the height at index 1
                    // plays no part. A child without a position sits at 0 and one without a scale
                    // is 1 wide.
                    const float px = pos ? (*pos)[0].get<float>() : 0, pz = pos ? (*pos)[2].get<float>() : 0;
                    const float sx = scale ? (*scale)[0].get<float>() : 1, sz = scale ? (*scale)[2].get<float>() : 1;
                    // The far edge of the collider from the centre. One at x = -1 with scale 2
                    // reaches 1 + 1 = 2, and the maximum keeps the widest reach of several
                    // colliders.
                    fp.halfX = std::max(fp.halfX, std::abs(px) + sx / 2);
                    fp.halfZ = std::max(fp.halfZ, std::abs(pz) + sz / 2);
                    bHazard = true;
                }
                walk(child);
            }
        };
        walk(root);
        // The flag, not the size, decides whether a template is stored, so the presence of a name
        // in the map is what makes it a hazard.
        if (bHazard) out[name] = fp;
    }
    return out;
}

// Cells an object centred in cell `centre` overlaps; limited to the board when bBoard.
std::set<int> Cells(int centre, float half, bool bBoard) {
    std::set<int> cells;
    // Objects stand in the middle of their cell, so an object in column 10 with half width 1.5
    // spans 9 to 12 and covers columns 9, 10 and 11.
    const float c = centre + 0.5f;
    // The loop starts and ends a little wide and leaves the exact choice to the test below. Both
    // comparisons are strict, so a cell that the object merely touches at its edge is not counted.
    for (int j = static_cast<int>(std::floor(c - half)) - 1; j <= static_cast<int>(std::ceil(c + half)); ++j)
        if (j + 1 > c - half && j < c + half && (!bBoard || (j >= 0 && j < COLS))) cells.insert(j);
    return cells;
}

using PlaneCounts = std::vector<std::map<std::string, int>>;

// Holds the shipped catalogue data and the rules that use it. A rule returns one text per problem
// and an empty list when the level keeps it, which lets All chain the lists and the tests compare
// them as text.
class LevelRules {
public:
    // The catalogue is used twice: for the pool size of each template and, through its template
    // file, for what a rider can hit. The pickup names are needed to count what a question mark
    // may become.
    LevelRules() {
        const Json catalogue = TrackTest::Parse(TrackTest::ReadAsset("data/levelassets.json"));
        for (const Json& entry : catalogue)
            mPools[JsonReader::GetString(entry, "assetname")] = JsonReader::GetInt(entry, "initialnum");
        mFootprints = ReadFootprints(catalogue);
        const Json pickups = TrackTest::Parse(TrackTest::ReadAsset("data/pickups.json"));
        for (const Json& item : pickups) mPickups.push_back(JsonReader::GetString(item, "pickupitem"));
    }

    // Lines relies on this test before it calls mFootprints.at, which throws for a name that is
    // not there.
    bool IsHazard(const std::string& name) const { return mFootprints.count(name) > 0; }
    // Logs are matched by their full names and ramps by the prefix: rfind with position 0 can
    // match only at the start. These still count as hazards, but do not close a column in Lines.
    static bool IsPassable(const std::string& name) {
        return name == "HazardLog" || name == "HazardLogLong" || name.rfind("Ramp", 0) == 0;
    }
    static bool IsMoving(const std::string& name) { return name.rfind("HazardMoving", 0) == 0; }
    static bool IsCheckpoint(const std::string& name) { return name == "Checkpoint" || name == "Checkpoint_Wide"; }
    const std::map<std::string, Footprint>& Footprints() const { return mFootprints; }

    // The pointers lead into the caller's vector, which must stay alive and unchanged while the
    // map is used. A group is made by its first chunk, so front() on it is valid, and the map's
    // order is the order of the course.
    static std::map<std::int32_t, std::vector<const Chunk*>> BySequence(const std::vector<Chunk>& chunks) {
        std::map<std::int32_t, std::vector<const Chunk*>> out;
        for (const Chunk& c : chunks) out[c.sequence].push_back(&c);
        return out;
    }

    static std::vector<std::string> Length(const std::vector<Chunk>& chunks, int low, int high) {
        int planes = 0;
        // Only one drawing per sequence is played, so its first one stands for the group. Two
        // drawings of 20 planes in sequence 0 and one of 20 in sequence 1 make 40 planes, not 60.
        for (const auto& [sequence, group] : BySequence(chunks)) planes += group.front()->planes;
        if (planes < low || planes > high)
            return {std::to_string(planes) + " planes, not " + std::to_string(low) + " to " + std::to_string(high)};
        return {};
    }

    // Any mix of drawings must give 2 to 4 checkpoints, so the poorest and the richest drawing of
    // each sequence are summed apart. A chunk with 2, followed by a choice of 1 or 3, gives 3 to 5
    // and fails on the 5.
    static std::vector<std::string> Checkpoints(const std::vector<Chunk>& chunks) {
        int fewest = 0, most = 0;
        for (const auto& [sequence, group] : BySequence(chunks)) {
            // The high start value is replaced by the first chunk's count, as a group has at least
            // one chunk.
            int low = 1 << 30, high = 0;
            for (const Chunk* c : group) {
                const int n = static_cast<int>(std::count_if(c->cells.begin(), c->cells.end(),
                                                             [](const Placed& p) { return IsCheckpoint(p.name); }));
                low = std::min(low, n);
                high = std::max(high, n);
            }
            fewest += low;
            most += high;
        }
        if (fewest < 2 || most > 4)
            return {"between " + std::to_string(fewest) + " and " + std::to_string(most) + " checkpoints, not 2 to 4"};
        return {};
    }

    // The last sequence holds the finish in every drawing, dealt in order, with no hazard in the 20 rows before it.
    std::vector<std::string> Finish(const std::vector<Chunk>& chunks) const {
        std::vector<std::string> problems;
        const auto sequences = BySequence(chunks);
        if (sequences.empty()) return {"no chunks"};
        // The map is sorted by sequence, so its last entry is the end of the course. Each of its
        // drawings is checked, since any of them may be the one that is played.
        for (const Chunk* c : sequences.rbegin()->second) {
            const auto gate = std::find_if(c->cells.begin(), c->cells.end(),
                                           [](const Placed& p) { return p.name == "FinishGate"; });
            if (gate == c->cells.end() || c->bRand) {
                problems.push_back(c->name + ": the last chunk has no finish gate dealt in order");
                continue;
            }
            // Both ends of the range count, and a hazard is judged by its centre row. With the
            // gate on row 30, rows 10 to 30 must be clear, so a rock on row 20 is reported and one
            // on row 31 is not.
            for (const Placed& p : c->cells)
                if (IsHazard(p.name) && p.y >= gate->y - ROWS && p.y <= gate->y)
                    problems.push_back(c->name + ": " + p.name + " in the run-out before the finish");
        }
        return problems;
    }

    // Every hazard line (hazards within a row of each other) leaves a run of at
    // least minGap columns free of what cannot be hopped or ridden over, and
    // never closes every column. A moving hazard closes its lane: the columns
    // between the nearest fixed hazards on its row.
    std::vector<std::string> Lines(const std::vector<Chunk>& chunks, int minGap) const {
        std::vector<std::string> problems;
        for (const Chunk& c : chunks) {
            // Keeps the covered rows and columns as sets, so that overlap tests are simple
            // lookups. The pointer leads into the chunk's cells, which do not change during the
            // check.
            struct Hazard {
                const Placed* placed;
                std::set<int> rows, cols;
            };
            std::vector<Hazard> hazards;
            for (const Placed& p : c.cells)
                if (IsHazard(p.name)) {
                    const Footprint& fp = mFootprints.at(p.name);
                    // Rows are not cut to the chunk, so a hazard at its start may cover row -1.
                    // Columns are cut to the board, which keeps the count of closed columns below
                    // correct.
                    hazards.push_back({&p, Cells(p.y, fp.halfZ, false), Cells(p.x, fp.halfX, true)});
                }
            auto shares = [](const std::set<int>& a, const std::set<int>& b) {
                return std::any_of(a.begin(), a.end(), [&](int v) { return b.count(v) > 0; });
            };
            for (int row = 0; row < c.planes * ROWS; ++row) {
                // The neighbouring rows join the line, so hazards set slightly apart cannot hide a
                // narrow gap. As a result one line is judged from several rows: trees on row 10
                // are also seen from rows 9 and 11.
                const std::set<int> window = {row - 1, row, row + 1};
                std::set<int> closed;
                bool bAny = false;
                for (const Hazard& h : hazards) {
                    if (!shares(h.rows, window)) continue;
                    // Set before the passable test, so a row with only logs or ramps still goes
                    // through the gap check and passes it with all 31 columns open.
                    bAny = true;
                    if (IsPassable(h.placed->name)) continue;
                    closed.insert(h.cols.begin(), h.cols.end());
                    if (!IsMoving(h.placed->name)) continue;
                    // These start just outside the board, so a lane without a fixed hazard on one
                    // side runs to that edge.
                    int left = -1, right = COLS;
                    for (const Hazard& bound : hazards) {
                        // Only fixed hazards that cannot be passed stop a moving one, and they
                        // must share a row with it. The wider window of neighbouring rows is not
                        // used for this.
                        if (IsPassable(bound.placed->name) || IsMoving(bound.placed->name) || !shares(bound.rows, h.rows))
                            continue;
                        for (int col : bound.cols) {
                            // Keeps the nearest bound on either side of the mover. For a penguin
                            // in column 20 with trees in 11 and 28, left becomes 11 and right 28.
                            if (col < *h.cols.begin()) left = std::max(left, col);
                            if (col > *h.cols.rbegin()) right = std::min(right, col);
                        }
                    }
                    // The bounds themselves are left out, as they are closed by their own hazards.
                    // With trees in columns 0 to 11 and 28, the lane closes 12 to 27 and leaves
                    // just columns 29 and 30.
                    for (int col = left + 1; col < right; ++col) closed.insert(col);
                }
                if (!bAny) continue;
                const std::string where = c.name + " row " + std::to_string(row);
                // The set holds only columns 0 to 30, so its size reaches COLS exactly when
                // nothing is open. Moving on here avoids a second report of a gap of 0 for the
                // same row.
                if (static_cast<int>(closed.size()) == COLS) {
                    problems.push_back(where + ": closes every column without a ramp or a log to pass");
                    continue;
                }
                int run = 0, widest = 0;
                for (int col = 0; col < COLS; ++col) {
                    // A closed column sets the run back to 0. With trees in 0 to 13 and 17 to 30
                    // the open run is 14, 15, 16, so widest is 3: enough for a minGap of 3, too
                    // little for 4.
                    run = closed.count(col) ? 0 : run + 1;
                    widest = std::max(widest, run);
                }
                if (widest < minGap)
                    problems.push_back(where + ": widest safe gap " + std::to_string(widest) + ", needs " +
                                       std::to_string(minGap));
            }
        }
        return problems;
    }

    // Copies per plane of each pooled template, the largest over a sequence's drawings.
    PlaneCounts SequenceCounts(const std::vector<const Chunk*>& group) const {
        // The first drawing sets the number of planes for the group. The group must not be empty.
        PlaneCounts out(group.front()->planes);
        for (const Chunk* c : group) {
            PlaneCounts own(c->planes);
            // A plane uses one copy of its chunk's stage object in addition to what is placed on
            // it.
            for (auto& plane : own) plane[c->stage] = 1;
            for (const Placed& p : c->cells) {
                auto& plane = own[p.y / ROWS];
                ++plane[p.name];
                // Which pickup it becomes is not known beforehand, so it is counted once for every
                // name. Three question marks and two lives on a plane need 5 PickupLife in the
                // worst case.
                if (p.name == "PickupQuestionMark")
                    for (const std::string& item : mPickups) ++plane[item]; // it may turn into any of them
            }
            // Drawings replace one another, so the largest count is taken, not the sum: 3 trees in
            // one and 5 in another need 5. The smaller size bounds the loop, as drawings may
            // differ in length.
            for (std::size_t i = 0; i < std::min(own.size(), out.size()); ++i)
                for (const auto& [name, n] : own[i]) out[i][name] = std::max(out[i][name], n);
        }
        return out;
    }

    std::vector<std::string> PoolsInOrder(const std::vector<Chunk>& chunks) const {
        // The course laid end to end, plane by plane in sequence order, so that a window can run
        // across the border between two chunks.
        PlaneCounts planes;
        for (const auto& [sequence, group] : BySequence(chunks)) {
            const PlaneCounts counts = SequenceCounts(group);
            planes.insert(planes.end(), counts.begin(), counts.end());
        }
        std::vector<std::string> problems;
        // The window slides over the course one plane at a time. It need not start on the last
        // plane, which the window before already holds, but first == 0 lets a course of a single
        // plane be checked once.
        for (const auto& [name, pool] : mPools)
            for (std::size_t first = 0; first + 1 < planes.size() || first == 0; ++first) {
                int used = 0;
                // A window near the end is cut to the planes that are left. Indexing the map adds
                // a zero for a template the plane does not use, which is why planes is not const.
                for (std::size_t p = first; p < std::min(planes.size(), first + POOL_WINDOW); ++p) used += planes[p][name];
                if (used > pool) {
                    problems.push_back("planes " + std::to_string(first) + " on need " + std::to_string(used) + " " +
                                       name + ", the pool has " + std::to_string(pool));
                    // One report per template is enough. With 16 trees on one plane and 15 on the
                    // next, the window at 0 needs 31 against a pool of 24 and the search for trees
                    // stops there.
                    break;
                }
            }
        return problems;
    }

    // Endless picks come in any order (never the same twice running) and a
    // picked sequence may resume anywhere in its planes: the worst seven planes
    // over every such chain must fit the pools.
    std::vector<std::string> PoolsEndless(const std::vector<Chunk>& chunks) const {
        std::map<std::int32_t, PlaneCounts> counts;
        for (const auto& [sequence, group] : BySequence(chunks)) counts[sequence] = SequenceCounts(group);
        std::vector<std::string> problems;
        for (const auto& [name, pool] : mPools) {
            // The most copies that k planes in a row of one sequence can need, from any starting
            // plane and round past its end. Callers keep k at or below the plane count, so no
            // plane is counted twice.
            auto run = [&](std::int32_t s, int k) {
                const PlaneCounts& planes = counts[s];
                const int n = static_cast<int>(planes.size());
                int best = 0;
                for (int i = 0; i < n; ++i) {
                    int sum = 0;
                    for (int j = 0; j < k; ++j) {
                        auto it = planes[(i + j) % n].find(name);
                        sum += it == planes[(i + j) % n].end() ? 0 : it->second;
                    }
                    best = std::max(best, sum);
                }
                return best;
            };
            // Made anew for each template, because the counts differ. The result depends only on
            // the planes still to fill and the sequence just played, so this pair is the whole
            // key.
            std::map<std::pair<int, std::int32_t>, int> memo;
            // The most copies the next k planes can need after the given sequence. A whole
            // sequence takes its planes off k before the call goes deeper, and this is what ends
            // the recursion, so a sequence needs at least one plane.
            std::function<int(int, std::int32_t)> after = [&](int k, std::int32_t previous) {
                if (k <= 0) return 0;
                auto found = memo.find({k, previous});
                if (found != memo.end()) return found->second;
                int best = 0;
                // With the run-in and just one other sequence there is nothing else to pick, so
                // that one may follow itself.
                const bool bChoice = counts.size() > 2;
                for (const auto& [s, planes] : counts) {
                    // Sequence 0 is the run-in and is not picked again later. It can still be
                    // where the window begins, in the loop below.
                    if (s == 0 || (s == previous && bChoice)) continue;
                    const int n = static_cast<int>(planes.size());
                    // If the pick fills the window, only its worst k planes count. Otherwise all n
                    // planes are used and the rest comes from later picks: with k = 5 and n = 3,
                    // two planes are left for the next call.
                    best = std::max(best, k <= n ? run(s, k) : run(s, n) + after(k - n, s));
                }
                return memo[{k, previous}] = best;
            };
            int worst = 0;
            // The window may begin with the last m planes of any sequence, the run-in included.
            // With one-plane sequences of 2 penguins and none, the picks alternate as 2, 0, 2, 0,
            // 2, 0, 2 and need 8.
            for (const auto& [s, planes] : counts)
                for (int m = 1; m <= std::min<int>(POOL_WINDOW, static_cast<int>(planes.size())); ++m)
                    worst = std::max(worst, run(s, m) + after(POOL_WINDOW - m, s));
            if (worst > pool)
                problems.push_back("seven planes may need " + std::to_string(worst) + " " + name + ", the pool has " +
                                   std::to_string(pool));
        }
        return problems;
    }

    // A calm run-in of 3 or 4 planes; then at least three overlapping distance
    // tiers of two sequences or more, later tiers with no more coins or walls per plane.
    std::vector<std::string> Endless(const std::vector<Chunk>& chunks) const {
        std::vector<std::string> problems;
        const auto sequences = BySequence(chunks);
        // The tiers are not examined without a run-in, so this is then the sole problem returned.
        if (!sequences.count(0)) return {"no run-in"};
        for (const Chunk* c : sequences.at(0)) {
            if (c->planes < 3 || c->planes > 4)
                problems.push_back("run-in " + c->name + " has " + std::to_string(c->planes) + " planes, not 3 or 4");
            for (const Placed& p : c->cells)
                if (IsHazard(p.name)) problems.push_back("run-in " + c->name + " holds a " + p.name);
        }
        // Sequences with the same two distances form a tier. The key sorts by the smaller distance
        // first and then the larger, so the loop below meets the tiers in the order they start. A
        // sequence is represented by its first drawing.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<const Chunk*>> tiers;
        for (const auto& [s, group] : sequences)
            if (s != 0) tiers[{group.front()->minDist, group.front()->maxDist}].push_back(group.front());
        if (tiers.size() < 3) problems.push_back(std::to_string(tiers.size()) + " distance tiers, needs 3");
        // Total copies over total planes of the tier, so a long sequence weighs more than a short
        // one. One wall in two sequences of one plane each gives 0.5.
        auto perPlane = [&](const std::vector<const Chunk*>& tier, std::function<bool(const std::string&)> which) {
            int planes = 0, n = 0;
            for (const Chunk* c : tier) {
                planes += c->planes;
                n += static_cast<int>(std::count_if(c->cells.begin(), c->cells.end(),
                                                    [&](const Placed& p) { return which(p.name); }));
            }
            return static_cast<double>(n) / planes;
        };
        auto isCoin = [](const std::string& n) { return n == "Coin"; };
        auto isWall = [](const std::string& n) { return n == "HazardWall" || n == "HazardWallLow"; };
        // Stays null for the first tier, which has nothing to be compared with. It may point into
        // the map because tiers is not changed during the loop.
        const decltype(tiers)::value_type* previous = nullptr;
        for (const auto& tier : tiers) {
            const std::string label = std::to_string(tier.first.first) + "-" + std::to_string(tier.first.second);
            if (tier.second.size() < 2) problems.push_back("tier " + label + " has one sequence, needs 2");
            if (previous) {
                // A tier may start exactly where the one before ends. After 0-500 a start at 500
                // passes, while 600 leaves a stretch with no sequence to pick and is reported.
                if (tier.first.first > previous->first.second)
                    problems.push_back("tier " + label + " does not overlap the one before");
                // Equal density passes here and for the walls; only a rise over the tier directly
                // before is a problem.
                if (perPlane(tier.second, isCoin) > perPlane(previous->second, isCoin))
                    problems.push_back("tier " + label + " has more coins per plane than the one before");
                if (perPlane(tier.second, isWall) > perPlane(previous->second, isWall))
                    problems.push_back("tier " + label + " has more walls per plane than the one before");
            }
            previous = &tier;
        }
        return problems;
    }

    // Runs the rules that fit the kind of level and joins their problems, so one call shows all
    // that is wrong. An endless level has no fixed length or finish, so lowPlanes and highPlanes
    // are not used for it.
    std::vector<std::string> All(const std::vector<Chunk>& chunks, Kind kind, int minGap, int lowPlanes,
                                 int highPlanes) const {
        std::vector<std::string> all = Lines(chunks, minGap);
        auto add = [&all](const std::vector<std::string>& more) { all.insert(all.end(), more.begin(), more.end()); };
        if (kind == Kind::Endless) {
            add(Endless(chunks));
            add(PoolsEndless(chunks));
        } else {
            add(Length(chunks, lowPlanes, highPlanes));
            add(Checkpoints(chunks));
            add(Finish(chunks));
            add(PoolsInOrder(chunks));
        }
        return all;
    }

private:
    // Copies available of a template, by asset name. The pool rules loop over this map, so names
    // outside the catalogue are not checked.
    std::map<std::string, int> mPools;
    // Has entries only for templates with a hazard or pitfall collider, which IsHazard depends on.
    std::map<std::string, Footprint> mFootprints;
    // The names a PickupQuestionMark is counted as in SequenceCounts.
    std::vector<std::string> mPickups;
};

// Built on the first call and kept for the rest of the run, so the asset files are read once. The
// tests can share it because it is const and the rules keep no results in it.
const LevelRules& Rules() {
    static const LevelRules rules;
    return rules;
}

// An empty list gives an empty text, so a test can check for no problems with one comparison that
// also prints every problem when it fails.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

using TrackTest::Put;

Json Chunk_(const std::string& name, int sequence, int planes, std::vector<Json> grid = {}, Json meta = {}) {
    return TrackTest::Chunk(name, sequence, planes, std::move(grid), std::move(meta));
}

} // namespace

// The other rules measure gaps with these widths, so a changed template shows up here first. They
// also explain the crafted logs: four of 7 columns at 3, 10, 17 and 24 and one of 3 at 29 fill all
// 31 columns.
TEST(ShippedLevelDesign, FootprintsComeFromTheTemplates) {
    const auto& fp = Rules().Footprints();
    struct Case {
        const char* name;
        int width; // columns an object in column 10 covers
    } cases[] = {{"HazardTree", 1}, {"HazardRock", 3}, {"HazardLog", 3}, {"HazardLogLong", 7},
                 {"HazardWall", 5}, {"HazardPit", 5}, {"RampSmall", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fp.count(c.name));
        EXPECT_EQ(static_cast<int>(Cells(10, fp.at(c.name).halfX, true).size()), c.width);
    }
    EXPECT_FALSE(fp.count("Coin"));
    EXPECT_FALSE(fp.count("BreakableSnowman")); // the rider breaks through
}

TEST(ShippedLevelDesign, EachRuleCatchesTheLevelThatBreaksIt) {
    // Places a tree in every step-th column of row y, with both ends included: 0 to 30 by 2 gives
    // 16 trees.
    auto trees = [](int y, int from, int to, int step) {
        std::vector<Json> grid;
        for (int x = from; x <= to; x += step) grid.push_back(Put("HazardTree", static_cast<float>(x), static_cast<float>(y)));
        return grid;
    };
    auto with = [](std::vector<Json> a, std::vector<Json> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The first distance tier of the crafted endless levels. Sequences that share it land in the
    // same group in Endless.
    const Json tier = Json{{"mindistance", 0}, {"maxdistance", 500}};
    using Rule = std::function<std::vector<std::string>(const std::vector<Chunk>&)>;
    // The two gaps match those the last test uses: 4 columns in world 1 and 3 elsewhere. The same
    // crafted line can so fail one rule and pass the other.
    const Rule lines1 = [](const std::vector<Chunk>& c) { return Rules().Lines(c, 4); };
    const Rule lines2 = [](const std::vector<Chunk>& c) { return Rules().Lines(c, 3); };
    struct Case {
        const char* name;
        Json level;
        Rule rule;
        const char* expected; // part of a problem line; empty: no problem
    };
    // A case runs one rule alone, so a crafted level may break the others freely. Several come in
    // pairs, one that fails and one close to it that passes, to pin down where the limit lies.
    const Case cases[] = {
        {"trees across the slope", TrackTest::Level({Chunk_("a", 0, 1, trees(10, 0, 30, 1))}), lines1,
         "a row 10: closes every column"},
        {"logs end to end can be hopped",
         TrackTest::Level({Chunk_("a", 0, 1, {Put("HazardLogLong", 3, 10), Put("HazardLogLong", 10, 10),
                                               Put("HazardLogLong", 17, 10), Put("HazardLogLong", 24, 10),
                                               Put("HazardLog", 29, 10)})}),
         lines1, ""},
        {"a three-column gap in the first world", TrackTest::Level({Chunk_("a", 0, 1, with(trees(8, 0, 13, 1), trees(8, 17, 30, 1)))}),
         lines1, "widest safe gap 3, needs 4"},
        {"a three-column gap later on", TrackTest::Level({Chunk_("a", 0, 1, with(trees(8, 0, 13, 1), trees(8, 17, 30, 1)))}),
         lines2, ""},
        {"a tree a row away joins the line", TrackTest::Level({Chunk_("a", 0, 1, with(trees(8, 0, 12, 1), with(trees(8, 18, 30, 1), {Put("HazardTree", 15, 9)})))}),
         lines1, "widest safe gap 2"},
        {"a penguin closes its lane",
         TrackTest::Level({Chunk_("a", 0, 1, with(trees(6, 0, 10, 1), {Put("HazardTree", 11, 6), Put("HazardMovingPenguin", 20, 6), Put("HazardTree", 28, 6)}))}),
         lines2, "widest safe gap 2"},
        {"a short level", TrackTest::Level({Chunk_("a", 0, 30), Chunk_("b", 1, 2, {Put("FinishGate", 15, 30)})}),
         [](const std::vector<Chunk>& c) { return LevelRules::Length(c, 40, 80); }, "32 planes, not 40 to 80"},
        {"alternatives count once", TrackTest::Level({Chunk_("a", 0, 20), Chunk_("a2", 0, 20), Chunk_("b", 1, 20)}),
         [](const std::vector<Chunk>& c) { return LevelRules::Length(c, 40, 80); }, ""},
        {"one checkpoint", TrackTest::Level({Chunk_("a", 0, 1, {Put("Checkpoint", 15, 2)})}),
         [](const std::vector<Chunk>& c) { return LevelRules::Checkpoints(c); }, "between 1 and 1 checkpoints"},
        {"an alternative with a fifth checkpoint",
         TrackTest::Level({Chunk_("a", 0, 1, {Put("Checkpoint", 15, 2), Put("Checkpoint_Wide", 15, 12)}),
                           Chunk_("b", 1, 1, {Put("Checkpoint", 15, 2)}),
                           Chunk_("b2", 1, 1, {Put("Checkpoint", 15, 2), Put("Checkpoint", 15, 8), Put("Checkpoint", 15, 14)})}),
         [](const std::vector<Chunk>& c) { return LevelRules::Checkpoints(c); }, "between 3 and 5 checkpoints"},
        {"a rock just before the finish", TrackTest::Level({Chunk_("a", 0, 1), Chunk_("end", 1, 2, {Put("HazardRock", 8, 20), Put("FinishGate", 15, 30)})}),
         [](const std::vector<Chunk>& c) { return Rules().Finish(c); }, "end: HazardRock in the run-out"},
        {"the finish in an earlier chunk", TrackTest::Level({Chunk_("a", 0, 1, {Put("FinishGate", 15, 10)}), Chunk_("b", 1, 1)}),
         [](const std::vector<Chunk>& c) { return Rules().Finish(c); }, "b: the last chunk has no finish gate"},
        {"too many trees in seven planes",
         TrackTest::Level({Chunk_("a", 0, 1, trees(4, 0, 30, 2)), Chunk_("b", 1, 1, trees(4, 1, 29, 2))}),
         [](const std::vector<Chunk>& c) { return Rules().PoolsInOrder(c); }, "need 31 HazardTree, the pool has 24"},
        {"question marks may all turn into lives",
         TrackTest::Level({Chunk_("a", 0, 1, {Put("PickupQuestionMark", 3, 4), Put("PickupQuestionMark", 9, 4),
                                               Put("PickupQuestionMark", 15, 4), Put("PickupLife", 20, 4), Put("PickupLife", 24, 4)})}),
         [](const std::vector<Chunk>& c) { return Rules().PoolsInOrder(c); }, "need 5 PickupLife, the pool has 4"},
        {"an endless sequence that may come round again",
         TrackTest::Level({Chunk_("run", 0, 3), Chunk_("x", 1, 1, {Put("HazardMovingPenguin", 5, 4), Put("HazardMovingPenguin", 25, 4)}, tier),
                           Chunk_("y", 2, 1, {Put("Coin", 5, 4)}, tier)}),
         [](const std::vector<Chunk>& c) { return Rules().PoolsEndless(c); }, "seven planes may need 8 HazardMovingPenguin"},
        {"a tree in the run-in and too few tiers",
         TrackTest::Level({Chunk_("run", 0, 2, {Put("HazardTree", 4, 4)}), Chunk_("x", 1, 1, {}, tier), Chunk_("y", 2, 1, {}, tier)}),
         [](const std::vector<Chunk>& c) { return Rules().Endless(c); }, "run-in run has 2 planes"},
        {"tiers that leave a hole",
         TrackTest::Level({Chunk_("run", 0, 3), Chunk_("x", 1, 1, {}, tier), Chunk_("y", 2, 1, {}, tier),
                           Chunk_("z", 3, 1, {}, Json{{"mindistance", 600}, {"maxdistance", 900}}),
                           Chunk_("w", 4, 1, {}, Json{{"mindistance", 600}, {"maxdistance", 900}}),
                           Chunk_("v", 5, 1, {}, Json{{"mindistance", 800}, {"maxdistance", 1200}}),
                           Chunk_("u", 6, 1, {}, Json{{"mindistance", 800}, {"maxdistance", 1200}})}),
         [](const std::vector<Chunk>& c) { return Rules().Endless(c); }, "tier 600-900 does not overlap the one before"},
        {"a later tier that adds walls",
         TrackTest::Level({Chunk_("run", 0, 3), Chunk_("x", 1, 1, {}, tier), Chunk_("y", 2, 1, {}, tier),
                           Chunk_("z", 3, 1, {Put("HazardWall", 5, 4)}, Json{{"mindistance", 400}, {"maxdistance", 900}}),
                           Chunk_("w", 4, 1, {}, Json{{"mindistance", 400}, {"maxdistance", 900}}),
                           Chunk_("v", 5, 1, {}, Json{{"mindistance", 800}, {"maxdistance", 1200}}),
                           Chunk_("u", 6, 1, {}, Json{{"mindistance", 800}, {"maxdistance", 1200}})}),
         [](const std::vector<Chunk>& c) { return Rules().Endless(c); }, "tier 400-900 has more walls per plane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problems = Joined(c.rule(ReadLevel(c.level)));
        // Part of a line is enough, since a broken level can give several problems: the level with
        // a tree in the run-in also has too few planes there and too few tiers.
        if (*c.expected) EXPECT_NE(problems.find(c.expected), std::string::npos) << problems;
        else EXPECT_EQ(problems, "");
    }
}

TEST(ShippedLevelDesign, EveryLevelTheWorldMapNamesFollowsTheCourseGuide) {
    const Json worlds = TrackTest::Parse(TrackTest::ReadAsset("data/worlds.json"));
    // The levels are read from the second element below, so the shape is asserted first and the
    // test stops if it differs.
    ASSERT_TRUE(worlds.is_array() && worlds.size() == 2u);
    int levels = 0;
    for (const Json& level : worlds[1]) {
        const std::string file = JsonReader::GetString(level, "levelfile");
        SCOPED_TRACE(file);
        const std::string text = TrackTest::ReadAsset("levels/" + file);
        ASSERT_FALSE(text.empty());
        const std::vector<Chunk> chunks = ReadLevel(TrackTest::Parse(text));
        const bool bTutorial = JsonReader::GetString(level, "tag") == "tutorial";
        // The endless flag wins over the tutorial tag. The plane range is still chosen by the tag,
        // but All ignores it for an endless level.
        const Kind kind = JsonReader::GetBool(level, "endless") ? Kind::Endless : bTutorial ? Kind::Tutorial : Kind::Normal;
        const std::pair<int, int> range = bTutorial ? std::pair{20, 30} : std::pair{40, 80};
        const int minGap = JsonReader::GetInt(level, "worldid") == 1 ? 4 : 3;
        // An EXPECT lets the loop go on, so one run lists the problems of all levels. A level file
        // without text stops the test at the ASSERT above.
        EXPECT_EQ(Joined(Rules().All(chunks, kind, minGap, range.first, range.second)), "");
        ++levels;
    }
    // Guards against a loop that passes because it saw too few levels. The number has to change
    // together with the list of levels in the world map.
    EXPECT_EQ(levels, 22);
}
