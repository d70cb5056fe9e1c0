#include "actors/PlumeRibbonIndex.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>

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
    ribbons_.clear();
    stored_ = 0;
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

PlumeRibbonIndex::RibbonId PlumeRibbonIndex::addRibbon(const void* owner) {
    Ribbon r;
    r.owner = owner;
    ribbons_.push_back(r);
    return static_cast<RibbonId>(ribbons_.size() - 1);
}

void PlumeRibbonIndex::removeRibbon(RibbonId ribbon) {
    if (ribbon >= ribbons_.size()) return;
    Ribbon& r = ribbons_[ribbon];
    r.alive = false;
    r.first = r.end;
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
    if (!finite(point)) return; // never within reach of anything
    cells_[key(coord(point.x), coord(point.y), coord(point.z))].push_back(Entry{point, ribbon, index});
    ++stored_;
}

void PlumeRibbonIndex::trimOldest(RibbonId ribbon, uint64_t count) {
    if (ribbon >= ribbons_.size()) return;
    Ribbon& r = ribbons_[ribbon];
    r.first = std::min(r.end, r.first + count);
}

bool PlumeRibbonIndex::live(const Entry& e) const {
    const Ribbon& r = ribbons_[e.ribbon];
    return r.alive && e.index >= r.first;
}

template <class Test>
bool PlumeRibbonIndex::scan(const glm::vec3& place, float reach, Test&& test, Hit* hit) {
    // No distance is at most a negative (or not-a-number) reach.
    if (!(reach >= 0.f) || cells_.empty()) return false;

    auto visitCell = [&](Cell& cell) {
        for (size_t i = 0; i < cell.size();) {
            const Entry& e = cell[i];
            if (!live(e)) {
                cell[i] = cell.back();
                cell.pop_back();
                --stored_;
                continue;
            }
            if (test(e) && glm::distance(e.p, place) <= reach) {
                if (hit) *hit = Hit{e.ribbon, e.index, e.p};
                return true;
            }
            ++i;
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
            const float wide2 = wide * wide;
            for (int x = x0; x <= x1; ++x) {
                // Distance from place to the cell's slab along each axis.
                const float lx = x * cellSize_, hx = lx + cellSize_;
                const float dx = place.x < lx ? lx - place.x : place.x > hx ? place.x - hx : 0.f;
                for (int y = y0; y <= y1; ++y) {
                    const float ly = y * cellSize_, hy = ly + cellSize_;
                    const float dy = place.y < ly ? ly - place.y : place.y > hy ? place.y - hy : 0.f;
                    if (dx * dx + dy * dy > wide2 * 1.0001f + kReachSlackAbsolute) continue;
                    for (int z = z0; z <= z1; ++z) {
                        const float lz = z * cellSize_, hz = lz + cellSize_;
                        const float dz = place.z < lz ? lz - place.z : place.z > hz ? place.z - hz : 0.f;
                        if (dx * dx + dy * dy + dz * dz > wide2 * 1.0001f + kReachSlackAbsolute) continue;
                        auto it = cells_.find(key(x, y, z));
                        if (it != cells_.end() && visitCell(it->second)) return true;
                    }
                }
            }
            return false;
        }
    }
    // A reach wider than the whole grid (or a place far outside it): every cell.
    for (auto& [k, cell] : cells_)
        if (visitCell(cell)) return true;
    return false;
}

bool PlumeRibbonIndex::findOwnPoint(RibbonId ribbon, uint64_t indexLimit, const glm::vec3& place, float reach,
                                    Hit* hit) {
    if (ribbon >= ribbons_.size() || !ribbons_[ribbon].alive) return false;
    return scan(
        place, reach, [&](const Entry& e) { return e.ribbon == ribbon && e.index < indexLimit; }, hit);
}

bool PlumeRibbonIndex::findOtherPoint(const void* owner, const glm::vec3& place, float reach, Hit* hit) {
    return scan(
        place, reach,
        [&](const Entry& e) {
            const Ribbon& r = ribbons_[e.ribbon];
            return r.enabled && r.owner != owner;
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
