#pragma once
// Where the plume ribbons' points are: a uniform hash grid of every ribbon
// point of the scene, keyed by cell, so that "is any point of this ribbon (or
// of any other worm's ribbon) within reach of here" looks at the few cells
// around the place instead of walking whole ribbons. Points join as their
// ribbon grows and leave when it is trimmed or removed, so the cost of a
// question depends on how crowded the cells around the place are, not on
// how long the match has run.
//
// The answers are exactly those of walking the ribbons: a point counts when
// glm::distance(point, place) <= reach, the comparison a walk makes.
//
// One index per World, made on first use, emptied when a scene unloads (the
// plume controllers live in level scenes only).
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/World.h"
#include "platform/graphics/LinePoints.h"

class PlumeRibbonIndex : public engine::System {
public:
    using RibbonId = uint32_t;
    static constexpr RibbonId kNoRibbon = 0xffffffffu;

    // A point found by a question: its ribbon, its number on that ribbon
    // (0 for the first point ever added, counting on across trims) and where
    // it lies.
    struct Hit {
        RibbonId ribbon = kNoRibbon;
        uint64_t index = 0;
        glm::vec3 position{0.f};
    };

    // The index of the current World (made when missing).
    static PlumeRibbonIndex& get();
    // The index of the current World if it has one.
    static PlumeRibbonIndex* find();

    // A new ribbon owned by `owner` (compared, never dereferenced). Ribbons
    // start enabled and empty. With sharedPoints the index keeps no copy of
    // the points: it reads them from that list (the ribbon's line), whose
    // element i is point number i. Its owner pushes each point onto the list
    // just before append, never changes or removes a point, and keeps the
    // list alive until removeRibbon. A point appended out of step with the
    // list is logged and not indexed.
    RibbonId addRibbon(const void* owner, const engine::LinePoints* sharedPoints = nullptr);
    // Forgets the ribbon and its points.
    void removeRibbon(RibbonId ribbon);
    // A disabled ribbon's points count for no question until it is enabled again.
    void setEnabled(RibbonId ribbon, bool enabled);
    bool enabled(RibbonId ribbon) const;

    // Appends a point at the ribbon's end.
    void append(RibbonId ribbon, const glm::vec3& point);
    // Removes the ribbon's `count` oldest points.
    void trimOldest(RibbonId ribbon, uint64_t count);
    // Points of the ribbon now, and the number of its first one.
    uint64_t pointCount(RibbonId ribbon) const;
    uint64_t firstIndex(RibbonId ribbon) const;

    // A point of `ribbon` whose number is below `indexLimit` within reach of
    // place (the worm's own ribbon, without its newest points).
    bool findOwnPoint(RibbonId ribbon, uint64_t indexLimit, const glm::vec3& place, float reach,
                      Hit* hit = nullptr);
    // A point of any enabled ribbon whose owner is not `owner` within reach of place.
    bool findOtherPoint(const void* owner, const glm::vec3& place, float reach, Hit* hit = nullptr);
    // Whether a point found earlier is still there and counts for the
    // question: for findOwnPoint (ribbon and limit given) or findOtherPoint.
    bool stillOwn(const Hit& hit, RibbonId ribbon, uint64_t indexLimit, const glm::vec3& place,
                  float reach) const;
    bool stillOther(const Hit& hit, const void* owner, const glm::vec3& place, float reach) const;
    // Whether one of the points a few numbers either side of an earlier hit,
    // on its ribbon, counts for the same question from place: a worm running
    // along a ribbon meets the next points of it there, and finds them
    // without searching the cells. The point found becomes the hit. A point
    // these find is one the search counts, so an answer is the same either way.
    bool nearOwn(const Hit& last, RibbonId ribbon, uint64_t indexLimit, const glm::vec3& place, float reach,
                 Hit* hit) const;
    bool nearOther(const Hit& last, const void* owner, const glm::vec3& place, float reach, Hit* hit) const;

    // Side of a grid cell, world units; set before the first point is added
    // (later calls do nothing once points or their cells exist).
    void setCellSize(float size);
    float cellSize() const { return cellSize_; }
    // Points held in the grid (dropped points waiting to be swept included).
    size_t storedPoints() const { return stored_; }
    void clear();

    void sceneUnloading() override { clear(); }

private:
    static constexpr uint32_t kNoCell = 0xffffffffu;
    struct Ribbon {
        const void* owner = nullptr;
        uint64_t first = 0; // number of the oldest point still on the ribbon
        uint64_t end = 0;   // number the next point gets
        bool enabled = true;
        bool alive = true;
        // The points: the shared list, or the index's own copy.
        const engine::LinePoints* shared = nullptr;
        std::vector<glm::vec3> own;
        uint64_t base = 0; // number of the storage's element 0
        // The cell (its place in cells_) and number of the newest point put
        // in the grid: the next point, when it lands in the same cell,
        // lengthens that point's run.
        uint32_t lastCell = kNoCell;
        uint64_t lastIndexed = 0;
        // Every point from first to end is in the grid (none was appended
        // out of step with a shared line).
        bool allIndexed = true;
        const glm::vec3& point(uint64_t number) const {
            return shared ? (*shared)[number - base] : own[number - base];
        }
    };
    // Consecutive points of one ribbon in one cell: the numbers from start
    // (its low 32 bits, made whole again from the ribbon's next number: a
    // ribbon never holds 2^32 points, two years of frames) on, count of them.
    // A worm crosses a cell in a few points to twenty, so a run (16 bytes)
    // costs a few bytes a point; the point itself is read from the ribbon's
    // storage. Each run keeps the box of its points (after a trim, of the
    // points it had) in steps of a 32nd of the cell, widened by a step on each
    // side, so that a question reads no point of a run that passes by out of
    // reach: where ribbons pile up, most runs of a cell do.
    struct Run {
        RibbonId ribbon;
        uint32_t start;
        uint32_t count;
        uint32_t box; // low, high step of x, y, z: five bits each
    };
    // A cell's runs in the order they were begun (a ribbon's oldest first).
    struct Cell {
        std::vector<Run> runs;
        int x = 0, y = 0, z = 0; // its coordinates in the grid
    };
    // The cell's lowest corner.
    glm::vec3 originOf(const Cell& cell) const {
        return glm::vec3(float(cell.x) * cellSize_, float(cell.y) * cellSize_, float(cell.z) * cellSize_);
    }
    // A run's box: the steps of a point, widened by another point's.
    uint32_t boxOf(const Cell& cell, const glm::vec3& point) const;
    static uint32_t widenBox(uint32_t a, uint32_t b);
    void boxBounds(const Cell& cell, uint32_t box, glm::vec3& lo, glm::vec3& hi) const;
    // A slot of the open-addressing table: key + 1 (0: empty) and the cell's
    // place in cells_, side by side so that a look-up reads one cache line.
    struct Slot {
        uint64_t key = 0;
        uint32_t cell = 0;
    };

    static uint64_t fullIndex(const Ribbon& r, uint32_t lowIndex) {
        return r.end - static_cast<uint32_t>(static_cast<uint32_t>(r.end) - lowIndex);
    }
    static uint64_t key(int x, int y, int z);
    int coord(float v) const;
    // The cell at those cell coordinates, or nullptr; the place in cells_ of
    // the cell there, made when missing.
    Cell* findCell(int x, int y, int z);
    uint32_t cellAt(int x, int y, int z);
    // The same through the table, by key.
    Cell* findCellInTable(uint64_t key);
    uint32_t cellInTable(uint64_t key);
    void growTable();
    // Makes the dense box hold (x, y, z) as well, unless it would grow too big.
    void widenDenseBox(int x, int y, int z);
    // Visits the cells that can hold a point within reach of place, the
    // place's own cell first. For each run, limit(ribbon) says below which
    // point number the ribbon's points count (0: none, and the run's points
    // are not read). Runs whose points have all left their ribbon are swept
    // out of the cells read.
    template <class Limit> bool scan(const glm::vec3& place, float reach, Limit&& limit, Hit* hit);
    // The points of ribbon numbered below `below` up to kNearPoints either
    // side of number `around`, nearest numbers first: the first within reach.
    bool nearPoint(RibbonId ribbon, uint64_t around, uint64_t below, const glm::vec3& place, float reach,
                   Hit* hit) const;
    static constexpr uint64_t kNearPoints = 16;

    float cellSize_ = 0.6f;
    std::vector<Cell> cells_;
    std::vector<Slot> table_;
    // The cells around the level by their coordinates, kNoCell where there is
    // none: a look-up there is one read of a small array (a question reads a
    // few dozen neighbouring cells, most of them empty), where the table
    // takes a hash and a probe into a larger one. Every cell is in the table
    // too; the box grows to take in the cells made outside it.
    struct DenseBox {
        int x0 = 0, y0 = 0, z0 = 0;
        int nx = 0, ny = 0, nz = 0;
        std::vector<uint32_t> cells;
        bool holds(int x, int y, int z) const {
            return unsigned(x - x0) < unsigned(nx) && unsigned(y - y0) < unsigned(ny) &&
                   unsigned(z - z0) < unsigned(nz);
        }
        size_t at(int x, int y, int z) const {
            return (size_t(x - x0) * size_t(ny) + size_t(y - y0)) * size_t(nz) + size_t(z - z0);
        }
    };
    DenseBox dense_;
    std::vector<Ribbon> ribbons_;
    size_t stored_ = 0;
};
