#include "actors/PlumeRibbonIndex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>
#include <memory>

#include "platform/services/Log.h"

namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Cell coordinates stay within 21 bits each so that a key packs into 64 bits.
constexpr int kCoordLimit = (1 << 20) - 1;

// The box of cells a question looks at is widened by this share of the reach
// (and a hair more), so that a point the distance test accepts is never in a
// cell outside the box, whatever the rounding of the coordinates.
constexpr float kReachSlack = 1e-4f;
constexpr float kReachSlackAbsolute = 1e-5f;

} // namespace

PlumeRibbonIndex& PlumeRibbonIndex::get() {
    engine::World& world = engine::World::current();
    if (PlumeRibbonIndex* index = world.system<PlumeRibbonIndex>())
        return *index;
    return world.addSystem(std::make_unique<PlumeRibbonIndex>());
}

PlumeRibbonIndex* PlumeRibbonIndex::find() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->system<PlumeRibbonIndex>() : nullptr;
}

void PlumeRibbonIndex::setCellSize(float size) {
    if (stored_ > 0 || !cells_.empty() || !(size > 0.f) || !std::isfinite(size))
        return;
    cellSize_ = size;
}

void PlumeRibbonIndex::clear() {
    cells_.clear();
    table_.clear();
    dense_ = DenseBox{};
    ribbons_.clear();
    stored_ = 0;
}

namespace {
size_t slotOf(uint64_t key, size_t mask) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
}
} // namespace

PlumeRibbonIndex::Cell* PlumeRibbonIndex::findCell(int x, int y, int z) {
    if (dense_.holds(x, y, z)) {
        const uint32_t cell = dense_.cells[dense_.at(x, y, z)];
        return cell == kNoCell ? nullptr : &cells_[cell];
    }
    return findCellInTable(key(x, y, z));
}

PlumeRibbonIndex::Cell* PlumeRibbonIndex::findCellInTable(uint64_t k) {
    if (table_.empty())
        return nullptr;
    const uint64_t stored = k + 1;
    const size_t mask = table_.size() - 1;
    for (size_t slot = slotOf(stored, mask);; slot = (slot + 1) & mask) {
        const Slot& there = table_[slot];
        if (there.key == stored)
            return &cells_[there.cell];
        if (there.key == 0)
            return nullptr;
    }
}

void PlumeRibbonIndex::growTable() {
    const size_t size = table_.empty() ? 1024 : table_.size() * 2;
    std::vector<Slot> grown(size);
    const size_t mask = size - 1;
    for (const Slot& old : table_) {
        if (old.key == 0)
            continue;
        size_t slot = slotOf(old.key, mask);
        while (grown[slot].key != 0)
            slot = (slot + 1) & mask;
        grown[slot] = old;
    }
    table_.swap(grown);
}

// Widened by this many cells on each side when a cell outside is made, and
// never to more than kDenseMaxCells (16 MB): the level's surface fits well
// within it, a stray point far away goes to the table alone.
constexpr int kDenseGrowth = 6;
constexpr size_t kDenseMaxCells = size_t(1) << 22;

uint32_t PlumeRibbonIndex::cellAt(int x, int y, int z) {
    if (dense_.holds(x, y, z)) {
        const uint32_t cell = dense_.cells[dense_.at(x, y, z)];
        if (cell != kNoCell)
            return cell;
    }
    const size_t before = cells_.size();
    const uint32_t cell = cellInTable(key(x, y, z));
    if (cells_.size() != before) {
        cells_[cell].x = x;
        cells_[cell].y = y;
        cells_[cell].z = z;
    }
    if (dense_.holds(x, y, z))
        dense_.cells[dense_.at(x, y, z)] = cell;
    else
        widenDenseBox(x, y, z);
    return cell;
}

void PlumeRibbonIndex::widenDenseBox(int x, int y, int z) {
    DenseBox box;
    const bool empty = dense_.cells.empty();
    box.x0 = std::min(empty ? x : dense_.x0, x) - kDenseGrowth;
    box.y0 = std::min(empty ? y : dense_.y0, y) - kDenseGrowth;
    box.z0 = std::min(empty ? z : dense_.z0, z) - kDenseGrowth;
    const int x1 = std::max(empty ? x : dense_.x0 + dense_.nx - 1, x) + kDenseGrowth;
    const int y1 = std::max(empty ? y : dense_.y0 + dense_.ny - 1, y) + kDenseGrowth;
    const int z1 = std::max(empty ? z : dense_.z0 + dense_.nz - 1, z) + kDenseGrowth;
    box.nx = x1 - box.x0 + 1;
    box.ny = y1 - box.y0 + 1;
    box.nz = z1 - box.z0 + 1;
    const double volume = double(box.nx) * double(box.ny) * double(box.nz);
    if (volume > double(kDenseMaxCells))
        return; // this cell stays in the table only
    box.cells.assign(size_t(volume), kNoCell);
    for (uint32_t cell = 0; cell < cells_.size(); ++cell) {
        const Cell& c = cells_[cell];
        if (box.holds(c.x, c.y, c.z))
            box.cells[box.at(c.x, c.y, c.z)] = cell;
    }
    dense_ = std::move(box);
}

uint32_t PlumeRibbonIndex::cellInTable(uint64_t k) {
    const uint64_t stored = k + 1;
    if (!table_.empty()) {
        const size_t mask = table_.size() - 1;
        for (size_t slot = slotOf(stored, mask);; slot = (slot + 1) & mask) {
            const Slot& there = table_[slot];
            if (there.key == stored)
                return there.cell;
            if (there.key == 0)
                break;
        }
    }
    // At most half full.
    if ((cells_.size() + 1) * 2 > table_.size())
        growTable();
    const size_t mask = table_.size() - 1;
    size_t slot = slotOf(stored, mask);
    while (table_[slot].key != 0)
        slot = (slot + 1) & mask;
    table_[slot] = Slot{stored, static_cast<uint32_t>(cells_.size())};
    cells_.emplace_back();
    return static_cast<uint32_t>(cells_.size() - 1);
}

uint64_t PlumeRibbonIndex::key(int x, int y, int z) {
    auto pack = [](int v) {
        return static_cast<uint64_t>(static_cast<uint32_t>(v + kCoordLimit + 1) & 0x1fffffu);
    };
    return (pack(x) << 42) | (pack(y) << 21) | pack(z);
}

int PlumeRibbonIndex::coord(float v) const {
    const float c = std::floor(v / cellSize_);
    if (c < -static_cast<float>(kCoordLimit))
        return -kCoordLimit;
    if (c > static_cast<float>(kCoordLimit))
        return kCoordLimit;
    return static_cast<int>(c);
}

PlumeRibbonIndex::RibbonId PlumeRibbonIndex::addRibbon(const void* owner,
                                                       const engine::LinePoints* sharedPoints) {
    Ribbon r;
    r.owner = owner;
    r.shared = sharedPoints;
    if (sharedPoints)
        r.end = r.first = sharedPoints->size(); // points already on the list are not the ribbon's
    ribbons_.push_back(std::move(r));
    return static_cast<RibbonId>(ribbons_.size() - 1);
}

void PlumeRibbonIndex::removeRibbon(RibbonId ribbon) {
    if (ribbon >= ribbons_.size())
        return;
    Ribbon& r = ribbons_[ribbon];
    r.alive = false;
    r.first = r.end;
    r.shared = nullptr;
    r.own = {};
}

void PlumeRibbonIndex::setEnabled(RibbonId ribbon, bool on) {
    if (ribbon < ribbons_.size())
        ribbons_[ribbon].enabled = on;
}

bool PlumeRibbonIndex::enabled(RibbonId ribbon) const {
    return ribbon < ribbons_.size() && ribbons_[ribbon].alive && ribbons_[ribbon].enabled;
}

uint64_t PlumeRibbonIndex::pointCount(RibbonId ribbon) const {
    return ribbon < ribbons_.size() ? ribbons_[ribbon].end - ribbons_[ribbon].first : 0;
}

uint64_t PlumeRibbonIndex::firstIndex(RibbonId ribbon) const {
    return ribbon < ribbons_.size() ? ribbons_[ribbon].first : 0;
}

void PlumeRibbonIndex::append(RibbonId ribbon, const glm::vec3& point) {
    if (ribbon >= ribbons_.size() || !ribbons_[ribbon].alive)
        return;
    Ribbon& r = ribbons_[ribbon];
    const uint64_t index = r.end++;
    if (r.shared) {
        if (r.shared->size() != index - r.base + 1) {
            r.allIndexed = false;
            engine::Log::error(
                "PlumeRibbonIndex: a point appended out of step with its ribbon's line is not indexed");
            return;
        }
    } else {
        r.own.push_back(point);
    }
    if (!finite(point))
        return; // never within reach of anything
    const uint32_t place = cellAt(coord(point.x), coord(point.y), coord(point.z));
    std::vector<Run>& runs = cells_[place].runs;
    ++stored_;
    const bool follows = r.lastCell == place && r.lastIndexed + 1 == index;
    r.lastCell = place;
    r.lastIndexed = index;
    if (follows) {
        // The previous point's run is the ribbon's newest in this cell.
        for (size_t i = runs.size(); i-- > 0;) {
            if (runs[i].ribbon != ribbon)
                continue;
            if (static_cast<uint32_t>(runs[i].start + runs[i].count) == static_cast<uint32_t>(index)) {
                ++runs[i].count;
                runs[i].box = widenBox(runs[i].box, boxOf(cells_[place], point));
                return;
            }
            break;
        }
    }
    runs.push_back(Run{ribbon, static_cast<uint32_t>(index), 1, boxOf(cells_[place], point)});
}

namespace {
constexpr int kBoxSteps = 32;
constexpr uint32_t kStepMask = 31u;
} // namespace

uint32_t PlumeRibbonIndex::boxOf(const Cell& cell, const glm::vec3& point) const {
    const glm::vec3 origin = originOf(cell);
    uint32_t box = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float t = (point[axis] - origin[axis]) / cellSize_ * float(kBoxSteps);
        const uint32_t step = static_cast<uint32_t>(std::clamp(int(std::floor(t)), 0, kBoxSteps - 1));
        box |= step << (10 * axis) | step << (10 * axis + 5);
    }
    return box;
}

uint32_t PlumeRibbonIndex::widenBox(uint32_t a, uint32_t b) {
    uint32_t box = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int low = 10 * axis, high = low + 5;
        box |= std::min((a >> low) & kStepMask, (b >> low) & kStepMask) << low;
        box |= std::max((a >> high) & kStepMask, (b >> high) & kStepMask) << high;
    }
    return box;
}

void PlumeRibbonIndex::boxBounds(const Cell& cell, uint32_t box, glm::vec3& lo, glm::vec3& hi) const {
    // A step wider on each side than the steps of the points: a point that
    // rounding put a hair outside its cell is still inside.
    const float step = cellSize_ / float(kBoxSteps);
    const glm::vec3 origin = originOf(cell);
    for (int axis = 0; axis < 3; ++axis) {
        const int low = int((box >> (10 * axis)) & kStepMask),
                  high = int((box >> (10 * axis + 5)) & kStepMask);
        lo[axis] = origin[axis] + float(low - 1) * step;
        hi[axis] = origin[axis] + float(high + 2) * step;
    }
}

void PlumeRibbonIndex::trimOldest(RibbonId ribbon, uint64_t count) {
    if (ribbon >= ribbons_.size())
        return;
    Ribbon& r = ribbons_[ribbon];
    r.first = std::min(r.end, r.first + count);
    // The own copy lets go of its trimmed points once they are most of it.
    const uint64_t trimmed = r.first - r.base;
    if (!r.shared && trimmed > 1024 && trimmed * 2 > r.own.size()) {
        r.own.erase(r.own.begin(), r.own.begin() + static_cast<std::ptrdiff_t>(trimmed));
        r.base = r.first;
    }
}

template <class Limit>
bool PlumeRibbonIndex::scan(const glm::vec3& place, float reach, Limit&& limit, Hit* hit) {
    // No distance is at most a negative (or not-a-number) reach.
    if (!(reach >= 0.f) || cells_.empty())
        return false;

    const float wide = reach + reach * kReachSlack + kReachSlackAbsolute;
    const bool bounded = finite(place) && std::isfinite(wide);
    // A box (a cell's, a run's) nearer than this may hold a point within reach.
    const float limit2 =
        bounded ? wide * wide * 1.0001f + kReachSlackAbsolute : std::numeric_limits<float>::infinity();
    auto outOfReach = [&](const glm::vec3& lo, const glm::vec3& hi) {
        const glm::vec3 d = glm::max(glm::max(lo - place, place - hi), glm::vec3(0.f));
        return glm::dot(d, d) > limit2;
    };

    // Above this a squared distance's root is beyond the reach, rounding
    // included (a root is off by half a unit in the last place at most); a
    // reach so small that its square loses precision roots every distance.
    const float reachSquared = reach * reach;
    const float reachSquaredAbove = reachSquared >= std::numeric_limits<float>::min()
                                        ? reachSquared * (1.f + 1e-5f)
                                        : std::numeric_limits<float>::infinity();
    auto visitCell = [&](Cell& cell) {
        bool gone = false;
        bool found = false;
        for (Run& run : cell.runs) {
            // Ribbons the question is not about are passed over without
            // touching their points.
            const uint64_t below = limit(run.ribbon);
            if (below == 0)
                continue;
            const Ribbon& r = ribbons_[run.ribbon];
            uint64_t from = fullIndex(r, run.start);
            const uint64_t to = from + run.count;
            if (to <= r.first) {
                gone = true; // trimmed off (or its ribbon removed): swept below
                continue;
            }
            if (from < r.first) {
                // Its oldest points were trimmed off.
                stored_ -= static_cast<size_t>(r.first - from);
                run.count = static_cast<uint32_t>(to - r.first);
                run.start = static_cast<uint32_t>(r.first);
                from = r.first;
            }
            // A run of points the question does not count (a worm's newest
            // trail in a boost check), or one that passes by farther than the
            // reach, has no point to read.
            const uint64_t stop = std::min(to, below);
            if (from >= stop)
                continue;
            glm::vec3 lo, hi;
            boxBounds(cell, run.box, lo, hi);
            if (outOfReach(lo, hi))
                continue;
            for (uint64_t number = from; number < stop; ++number) {
                // The distance as glm::distance works it out, its root taken
                // only for a point that may lie within reach.
                const glm::vec3 d = place - r.point(number);
                const float d2 = glm::dot(d, d);
                if (d2 > reachSquaredAbove)
                    continue;
                if (std::sqrt(d2) <= reach) {
                    const glm::vec3& p = r.point(number);
                    if (hit)
                        *hit = Hit{run.ribbon, number, p};
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
        if (gone)
            std::erase_if(cell.runs, [&](const Run& run) {
                const Ribbon& r = ribbons_[run.ribbon];
                if (fullIndex(r, run.start) + run.count > r.first)
                    return false;
                stored_ -= run.count;
                return true;
            });
        return found;
    };

    if (bounded) {
        const int x0 = coord(place.x - wide), x1 = coord(place.x + wide);
        const int y0 = coord(place.y - wide), y1 = coord(place.y + wide);
        const int z0 = coord(place.z - wide), z1 = coord(place.z + wide);
        const double boxCells = double(x1 - x0 + 1) * double(y1 - y0 + 1) * double(z1 - z0 + 1);
        if (boxCells <= double(cells_.size())) {
            // The place's own cell first: where the answer most often is.
            const int px = coord(place.x), py = coord(place.y), pz = coord(place.z);
            if (Cell* own = findCell(px, py, pz); own && visitCell(*own))
                return true;
            for (int x = x0; x <= x1; ++x) {
                // Distance from place to the cell's slab along each axis.
                const float lx = x * cellSize_, hx = lx + cellSize_;
                const float dx = place.x < lx ? lx - place.x : place.x > hx ? place.x - hx : 0.f;
                for (int y = y0; y <= y1; ++y) {
                    const float ly = y * cellSize_, hy = ly + cellSize_;
                    const float dy = place.y < ly ? ly - place.y : place.y > hy ? place.y - hy : 0.f;
                    if (dx * dx + dy * dy > limit2)
                        continue;
                    for (int z = z0; z <= z1; ++z) {
                        if (x == px && y == py && z == pz)
                            continue;
                        const float lz = z * cellSize_, hz = lz + cellSize_;
                        const float dz = place.z < lz ? lz - place.z : place.z > hz ? place.z - hz : 0.f;
                        if (dx * dx + dy * dy + dz * dz > limit2)
                            continue;
                        if (Cell* cell = findCell(x, y, z); cell && visitCell(*cell))
                            return true;
                    }
                }
            }
            return false;
        }
    }
    // A reach wider than the whole grid (or a place far outside it): every cell.
    for (Cell& cell : cells_)
        if (visitCell(cell))
            return true;
    return false;
}

bool PlumeRibbonIndex::findOwnPoint(RibbonId ribbon, uint64_t indexLimit, const glm::vec3& place, float reach,
                                    Hit* hit) {
    if (ribbon >= ribbons_.size() || !ribbons_[ribbon].alive)
        return false;
    return scan(
        place, reach, [&](RibbonId r) -> uint64_t { return r == ribbon ? indexLimit : 0; }, hit);
}

bool PlumeRibbonIndex::findOtherPoint(const void* owner, const glm::vec3& place, float reach, Hit* hit) {
    return scan(
        place, reach,
        [&](RibbonId id) -> uint64_t {
            const Ribbon& r = ribbons_[id];
            return r.enabled && r.owner != owner ? ~uint64_t(0) : 0;
        },
        hit);
}

bool PlumeRibbonIndex::stillOwn(const Hit& h, RibbonId ribbon, uint64_t indexLimit, const glm::vec3& place,
                                float reach) const {
    if (h.ribbon != ribbon || ribbon >= ribbons_.size())
        return false;
    const Ribbon& r = ribbons_[ribbon];
    return r.alive && h.index >= r.first && h.index < r.end && h.index < indexLimit &&
           glm::distance(h.position, place) <= reach;
}

bool PlumeRibbonIndex::stillOther(const Hit& h, const void* owner, const glm::vec3& place,
                                  float reach) const {
    if (h.ribbon >= ribbons_.size())
        return false;
    const Ribbon& r = ribbons_[h.ribbon];
    return r.alive && r.enabled && r.owner != owner && h.index >= r.first && h.index < r.end &&
           glm::distance(h.position, place) <= reach;
}

bool PlumeRibbonIndex::nearPoint(RibbonId ribbon, uint64_t around, uint64_t below, const glm::vec3& place,
                                 float reach, Hit* hit) const {
    const Ribbon& r = ribbons_[ribbon];
    if (!r.alive || !r.allIndexed)
        return false;
    // The search reads the grid's points: those from first to end (and,
    // for a shared line, those the line holds).
    uint64_t stop = std::min(below, r.end);
    if (r.shared)
        stop = std::min<uint64_t>(stop, r.base + r.shared->size());
    auto counts = [&](uint64_t number) {
        const glm::vec3& p = r.point(number);
        if (!(glm::distance(p, place) <= reach))
            return false;
        if (hit)
            *hit = Hit{ribbon, number, p};
        return true;
    };
    for (uint64_t k = 1; k <= kNearPoints; ++k) {
        if (around + k < stop && around + k >= r.first && counts(around + k))
            return true;
        if (around >= k && around - k >= r.first && around - k < stop && counts(around - k))
            return true;
    }
    return false;
}

bool PlumeRibbonIndex::nearOwn(const Hit& last, RibbonId ribbon, uint64_t indexLimit, const glm::vec3& place,
                               float reach, Hit* hit) const {
    if (last.ribbon != ribbon || ribbon >= ribbons_.size())
        return false;
    return nearPoint(ribbon, last.index, indexLimit, place, reach, hit);
}

bool PlumeRibbonIndex::nearOther(const Hit& last, const void* owner, const glm::vec3& place, float reach,
                                 Hit* hit) const {
    if (last.ribbon >= ribbons_.size())
        return false;
    const Ribbon& r = ribbons_[last.ribbon];
    if (!r.enabled || r.owner == owner)
        return false;
    return nearPoint(last.ribbon, last.index, ~uint64_t(0), place, reach, hit);
}
