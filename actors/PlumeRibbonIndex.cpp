#include "actors/PlumeRibbonIndex.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>

#include "platform/services/Log.h"

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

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
    if (PlumeRibbonIndex* index = world.system<PlumeRibbonIndex>()) return *index;
    return world.addSystem(std::make_unique<PlumeRibbonIndex>());
}

PlumeRibbonIndex* PlumeRibbonIndex::find() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->system<PlumeRibbonIndex>() : nullptr;
}

void PlumeRibbonIndex::setCellSize(float size) {
    if (stored_ > 0 || !(size > 0.f) || !std::isfinite(size)) return;
    cellSize_ = size;
}

void PlumeRibbonIndex::clear() {
    cells_.clear();
    tableKeys_.clear();
    tableCells_.clear();
    ribbons_.clear();
    stored_ = 0;
}

namespace {
size_t slotOf(uint64_t key, size_t mask) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask; }
} // namespace

PlumeRibbonIndex::Cell* PlumeRibbonIndex::findCell(uint64_t k) {
    if (tableKeys_.empty()) return nullptr;
    const uint64_t stored = k + 1;
    const size_t mask = tableKeys_.size() - 1;
    for (size_t slot = slotOf(stored, mask);; slot = (slot + 1) & mask) {
        const uint64_t there = tableKeys_[slot];
        if (there == stored) return &cells_[tableCells_[slot]];
        if (there == 0) return nullptr;
    }
}

void PlumeRibbonIndex::growTable() {
    const size_t size = tableKeys_.empty() ? 1024 : tableKeys_.size() * 2;
    std::vector<uint64_t> keys(size, 0);
    std::vector<uint32_t> slots(size, 0);
    const size_t mask = size - 1;
    for (size_t i = 0; i < tableKeys_.size(); ++i) {
        if (tableKeys_[i] == 0) continue;
        size_t slot = slotOf(tableKeys_[i], mask);
        while (keys[slot] != 0) slot = (slot + 1) & mask;
        keys[slot] = tableKeys_[i];
        slots[slot] = tableCells_[i];
    }
    tableKeys_.swap(keys);
    tableCells_.swap(slots);
}

PlumeRibbonIndex::Cell& PlumeRibbonIndex::cellAt(uint64_t k) {
    if (Cell* cell = findCell(k)) return *cell;
    // At most half full.
    if ((cells_.size() + 1) * 2 > tableKeys_.size()) growTable();
    const uint64_t stored = k + 1;
    const size_t mask = tableKeys_.size() - 1;
    size_t slot = slotOf(stored, mask);
    while (tableKeys_[slot] != 0) slot = (slot + 1) & mask;
    tableKeys_[slot] = stored;
    tableCells_[slot] = static_cast<uint32_t>(cells_.size());
    cells_.emplace_back();
    return cells_.back();
}

uint64_t PlumeRibbonIndex::key(int x, int y, int z) {
    auto pack = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v + kCoordLimit + 1) & 0x1fffffu); };
    return (pack(x) << 42) | (pack(y) << 21) | pack(z);
}

int PlumeRibbonIndex::coord(float v) const {
    const float c = std::floor(v / cellSize_);
    if (c < -static_cast<float>(kCoordLimit)) return -kCoordLimit;
    if (c > static_cast<float>(kCoordLimit)) return kCoordLimit;
    return static_cast<int>(c);
}

PlumeRibbonIndex::RibbonId PlumeRibbonIndex::addRibbon(const void* owner, const std::vector<glm::vec3>* sharedPoints) {
    Ribbon r;
    r.owner = owner;
    r.shared = sharedPoints;
    if (sharedPoints) r.end = r.first = sharedPoints->size(); // points already on the list are not the ribbon's
    ribbons_.push_back(std::move(r));
    return static_cast<RibbonId>(ribbons_.size() - 1);
}

void PlumeRibbonIndex::removeRibbon(RibbonId ribbon) {
    if (ribbon >= ribbons_.size()) return;
    Ribbon& r = ribbons_[ribbon];
    r.alive = false;
    r.first = r.end;
    r.shared = nullptr;
    r.own = {};
}

void PlumeRibbonIndex::setEnabled(RibbonId ribbon, bool on) {
    if (ribbon < ribbons_.size()) ribbons_[ribbon].enabled = on;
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
    if (ribbon >= ribbons_.size() || !ribbons_[ribbon].alive) return;
    Ribbon& r = ribbons_[ribbon];
    const uint64_t index = r.end++;
    if (r.shared) {
        if (r.shared->size() != index - r.base + 1) {
            engine::Log::error("PlumeRibbonIndex: a point appended out of step with its ribbon's line is not indexed");
            return;
        }
    } else {
        r.own.push_back(point);
    }
    if (!finite(point)) return; // never within reach of anything
    Cell& cell = cellAt(key(coord(point.x), coord(point.y), coord(point.z)));
    size_t i = 0;
    while (i < cell.ribbons.size() && cell.ribbons[i] != ribbon) ++i;
    if (i == cell.ribbons.size()) {
        cell.ribbons.push_back(ribbon);
        cell.points.emplace_back();
    }
    cell.points[i].push_back(static_cast<Entry>(index));
    ++stored_;
}

void PlumeRibbonIndex::trimOldest(RibbonId ribbon, uint64_t count) {
    if (ribbon >= ribbons_.size()) return;
    Ribbon& r = ribbons_[ribbon];
    r.first = std::min(r.end, r.first + count);
    // The own copy lets go of its trimmed points once they are most of it.
    const uint64_t trimmed = r.first - r.base;
    if (!r.shared && trimmed > 1024 && trimmed * 2 > r.own.size()) {
        r.own.erase(r.own.begin(), r.own.begin() + static_cast<std::ptrdiff_t>(trimmed));
        r.base = r.first;
    }
}

bool PlumeRibbonIndex::sweep(RibbonId ribbon, std::vector<Entry>& entries) {
    const Ribbon& r = ribbons_[ribbon];
    if (!r.alive) {
        stored_ -= entries.size();
        entries.clear();
        return false;
    }
    // Oldest first: the points trimmed off the ribbon are a prefix.
    size_t gone = 0;
    while (gone < entries.size() && fullIndex(r, entries[gone]) < r.first) ++gone;
    if (gone > 0) {
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(gone));
        stored_ -= gone;
    }
    return !entries.empty();
}

template <class Eligible>
bool PlumeRibbonIndex::scan(const glm::vec3& place, float reach, Eligible&& eligible, Hit* hit) {
    // No distance is at most a negative (or not-a-number) reach.
    if (!(reach >= 0.f) || cells_.empty()) return false;

    auto visitCell = [&](Cell& cell) {
        for (size_t b = 0; b < cell.ribbons.size();) {
            const RibbonId ribbon = cell.ribbons[b];
            std::vector<Entry>& entries = cell.points[b];
            // Ribbons the question is not about are passed over without
            // touching their points.
            if (eligible(ribbon, entries) == 0) {
                ++b;
                continue;
            }
            if (!sweep(ribbon, entries)) {
                if (b + 1 < cell.ribbons.size()) {
                    cell.ribbons[b] = cell.ribbons.back();
                    cell.points[b] = std::move(cell.points.back());
                }
                cell.ribbons.pop_back();
                cell.points.pop_back();
                continue;
            }
            const size_t count = eligible(ribbon, entries);
            const Ribbon& r = ribbons_[ribbon];
            const glm::vec3* points = r.points().data();
            for (size_t i = 0; i < count; ++i) {
                const uint64_t number = fullIndex(r, entries[i]);
                const glm::vec3& p = points[number - r.base];
                if (glm::distance(p, place) <= reach) {
                    if (hit) *hit = Hit{ribbon, number, p};
                    return true;
                }
            }
            ++b;
        }
        return false;
    };

    const float wide = reach + reach * kReachSlack + kReachSlackAbsolute;
    const bool bounded = finite(place) && std::isfinite(wide);
    if (bounded) {
        const int x0 = coord(place.x - wide), x1 = coord(place.x + wide);
        const int y0 = coord(place.y - wide), y1 = coord(place.y + wide);
        const int z0 = coord(place.z - wide), z1 = coord(place.z + wide);
        const double boxCells = double(x1 - x0 + 1) * double(y1 - y0 + 1) * double(z1 - z0 + 1);
        if (boxCells <= double(cells_.size())) {
            // The place's own cell first: where the answer most often is.
            const int px = coord(place.x), py = coord(place.y), pz = coord(place.z);
            if (Cell* own = findCell(key(px, py, pz)); own && visitCell(*own)) return true;
            const float limit2 = wide * wide * 1.0001f + kReachSlackAbsolute;
            for (int x = x0; x <= x1; ++x) {
                // Distance from place to the cell's slab along each axis.
                const float lx = x * cellSize_, hx = lx + cellSize_;
                const float dx = place.x < lx ? lx - place.x : place.x > hx ? place.x - hx : 0.f;
                for (int y = y0; y <= y1; ++y) {
                    const float ly = y * cellSize_, hy = ly + cellSize_;
                    const float dy = place.y < ly ? ly - place.y : place.y > hy ? place.y - hy : 0.f;
                    if (dx * dx + dy * dy > limit2) continue;
                    for (int z = z0; z <= z1; ++z) {
                        if (x == px && y == py && z == pz) continue;
                        const float lz = z * cellSize_, hz = lz + cellSize_;
                        const float dz = place.z < lz ? lz - place.z : place.z > hz ? place.z - hz : 0.f;
                        if (dx * dx + dy * dy + dz * dz > limit2) continue;
                        if (Cell* cell = findCell(key(x, y, z)); cell && visitCell(*cell)) return true;
                    }
                }
            }
            return false;
        }
    }
    // A reach wider than the whole grid (or a place far outside it): every cell.
    for (Cell& cell : cells_)
        if (visitCell(cell)) return true;
    return false;
}

bool PlumeRibbonIndex::findOwnPoint(RibbonId ribbon, uint64_t indexLimit, const glm::vec3& place, float reach,
                                    Hit* hit) {
    if (ribbon >= ribbons_.size() || !ribbons_[ribbon].alive) return false;
    return scan(
        place, reach,
        [&](RibbonId r, const std::vector<Entry>& entries) -> size_t {
            if (r != ribbon) return 0;
            const Ribbon& own = ribbons_[ribbon];
            // Oldest first: the points below the limit are a prefix.
            if (entries.empty() || fullIndex(own, entries.back()) < indexLimit) return entries.size();
            const auto end = std::partition_point(entries.begin(), entries.end(), [&](Entry e) {
                return fullIndex(own, e) < indexLimit;
            });
            return static_cast<size_t>(end - entries.begin());
        },
        hit);
}

bool PlumeRibbonIndex::findOtherPoint(const void* owner, const glm::vec3& place, float reach, Hit* hit) {
    return scan(
        place, reach,
        [&](RibbonId id, const std::vector<Entry>& entries) -> size_t {
            const Ribbon& r = ribbons_[id];
            return r.enabled && r.owner != owner ? entries.size() : 0;
        },
        hit);
}

bool PlumeRibbonIndex::stillOwn(const Hit& h, RibbonId ribbon, uint64_t indexLimit, const glm::vec3& place,
                                float reach) const {
    if (h.ribbon != ribbon || ribbon >= ribbons_.size()) return false;
    const Ribbon& r = ribbons_[ribbon];
    return r.alive && h.index >= r.first && h.index < r.end && h.index < indexLimit &&
           glm::distance(h.position, place) <= reach;
}

bool PlumeRibbonIndex::stillOther(const Hit& h, const void* owner, const glm::vec3& place, float reach) const {
    if (h.ribbon >= ribbons_.size()) return false;
    const Ribbon& r = ribbons_[h.ribbon];
    return r.alive && r.enabled && r.owner != owner && h.index >= r.first && h.index < r.end &&
           glm::distance(h.position, place) <= reach;
}
