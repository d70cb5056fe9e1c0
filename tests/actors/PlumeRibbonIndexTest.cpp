// The ribbon index against walking the ribbons: the same answers for random
// ribbons and places, distances exactly at the reach, trims, removals,
// disabled ribbons and points that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "actors/PlumeRibbonIndex.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace {

struct Ribbon {
    int owner;
    std::vector<glm::vec3> points;
    engine::LinePoints line; // the storage a shared ribbon's index reads
    size_t first = 0;        // points before this were trimmed
    bool enabled = true;
    bool removed = false;
    PlumeRibbonIndex::RibbonId id = 0;
};

class PlumeRibbonIndexTest : public ::testing::Test {
protected:
    engine::World world;
    PlumeRibbonIndex& index = PlumeRibbonIndex::get();
    int owners[4] = {0, 1, 2, 3};

    bool ownByWalking(const Ribbon& r, uint64_t limit, const glm::vec3& q, float reach) {
        if (r.removed)
            return false;
        for (size_t i = r.first; i < r.points.size() && i < limit; ++i)
            if (glm::distance(r.points[i], q) <= reach)
                return true;
        return false;
    }
    bool otherByWalking(const std::vector<Ribbon>& all, int owner, const glm::vec3& q, float reach) {
        for (const Ribbon& r : all) {
            if (r.removed || !r.enabled || r.owner == owner)
                continue;
            for (size_t i = r.first; i < r.points.size(); ++i)
                if (glm::distance(r.points[i], q) <= reach)
                    return true;
        }
        return false;
    }
};

TEST_F(PlumeRibbonIndexTest, RandomRibbonsGiveTheAnswersOfAWalk) {
    engine::RandomGenerator rng(7);
    index.setCellSize(0.6f);
    std::vector<Ribbon> ribbons;
    for (int r = 0; r < 6; ++r) {
        Ribbon ribbon;
        ribbon.owner = r % 4;
        ribbon.id = index.addRibbon(&owners[ribbon.owner]);
        glm::vec3 p = rng.insideUnitSphere() * 4.f;
        for (int i = 0; i < 400; ++i) {
            p += rng.onUnitSphere() * 0.06f;
            ribbon.points.push_back(p);
            index.append(ribbon.id, p);
        }
        ribbons.push_back(ribbon);
    }
    // Trims, a removal and a disabled ribbon.
    index.trimOldest(ribbons[0].id, 150);
    ribbons[0].first = 150;
    index.removeRibbon(ribbons[1].id);
    ribbons[1].removed = true;
    index.setEnabled(ribbons[2].id, false);
    ribbons[2].enabled = false;

    int positives = 0;
    for (int q = 0; q < 4000; ++q) {
        const glm::vec3 place = rng.insideUnitSphere() * 5.f;
        const float reach = rng.range(0.f, 1.5f);
        const int owner = static_cast<int>(rng.below(4));
        const bool walked = otherByWalking(ribbons, owner, place, reach);
        ASSERT_EQ(index.findOtherPoint(&owners[owner], place, reach), walked) << q;
        positives += walked ? 1 : 0;
        const Ribbon& own = ribbons[rng.below(6)];
        const uint64_t limit = rng.below(400);
        ASSERT_EQ(index.findOwnPoint(own.id, limit, place, reach), ownByWalking(own, limit, place, reach))
            << q;
    }
    EXPECT_GT(positives, 150);
    EXPECT_LT(positives, 3850);
}

// Cells near the first points are looked up in a box of their own, cells far
// away (a worm flung off the level, a stray number) in the table: ribbons
// that start near the origin, leap far out, and come back, and places in
// both, give the answers of a walk.
TEST_F(PlumeRibbonIndexTest, RibbonsReachingFarFromTheirStartGiveTheAnswersOfAWalk) {
    engine::RandomGenerator rng(11);
    index.setCellSize(0.6f);
    std::vector<Ribbon> ribbons;
    const glm::vec3 far[] = {{0.f, 0.f, 0.f}, {40.f, -25.f, 10.f}, {9.0e4f, 0.f, -9.0e4f}};
    for (int r = 0; r < 4; ++r) {
        Ribbon ribbon;
        ribbon.owner = r;
        ribbon.id = index.addRibbon(&owners[r]);
        glm::vec3 p = rng.insideUnitSphere() * 2.f;
        for (int i = 0; i < 600; ++i) {
            if (i % 150 == 0)
                p = far[(i / 150 + r) % 3] + rng.insideUnitSphere() * 2.f;
            p += rng.onUnitSphere() * 0.06f;
            ribbon.points.push_back(p);
            index.append(ribbon.id, p);
        }
        ribbons.push_back(ribbon);
    }
    int positives = 0;
    for (int q = 0; q < 3000; ++q) {
        const glm::vec3 place = far[rng.below(3)] + rng.insideUnitSphere() * 3.f;
        const float reach = rng.range(0.f, 1.5f);
        const int owner = static_cast<int>(rng.below(4));
        const bool walked = otherByWalking(ribbons, owner, place, reach);
        ASSERT_EQ(index.findOtherPoint(&owners[owner], place, reach), walked) << q;
        positives += walked ? 1 : 0;
        const Ribbon& own = ribbons[rng.below(4)];
        const uint64_t limit = rng.below(600);
        ASSERT_EQ(index.findOwnPoint(own.id, limit, place, reach), ownByWalking(own, limit, place, reach))
            << q;
    }
    EXPECT_GT(positives, 100);
}

TEST_F(PlumeRibbonIndexTest, ADistanceExactlyAtTheReachCountsEvenAcrossCells) {
    index.setCellSize(0.5f);
    const PlumeRibbonIndex::RibbonId id = index.addRibbon(&owners[1]);
    // Points on cell borders and the places exactly the reach away from them.
    const glm::vec3 p(0.5f, 1.0f, -1.5f);
    index.append(id, p);
    for (const glm::vec3 d :
         {glm::vec3(0.6f, 0.f, 0.f), glm::vec3(0.f, -0.6f, 0.f), glm::vec3(0.f, 0.f, 1.2f)}) {
        const glm::vec3 q = p + d;
        const float reach = glm::distance(p, q);
        EXPECT_TRUE(index.findOtherPoint(&owners[0], q, reach));
        EXPECT_FALSE(index.findOtherPoint(&owners[0], q, std::nextafter(reach, 0.f)));
        EXPECT_FALSE(index.findOtherPoint(&owners[1], q, reach))
            << "the owner's own ribbon is no other ribbon";
    }
    // A reach far wider than a cell, and a reach of zero on the point itself.
    EXPECT_TRUE(index.findOtherPoint(&owners[0], p + glm::vec3(30.f, 0.f, 0.f), 31.f));
    EXPECT_TRUE(index.findOtherPoint(&owners[0], p, 0.f));
    EXPECT_FALSE(index.findOtherPoint(&owners[0], p, -1.f));
    EXPECT_TRUE(index.findOtherPoint(&owners[0], p, std::numeric_limits<float>::infinity()));
}

// A point counts when its distance, as glm::distance rounds it, is at most
// the reach: decided by the last bit, at the scale of a plume and far below.
TEST_F(PlumeRibbonIndexTest, AtTheReachTheLastBitDecidesAtAnyScale) {
    engine::RandomGenerator rng(11);
    for (const float scale : {1.f, 1e-3f, 1e-17f, 1e-21f, 3e5f}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        index.setCellSize(0.6f * scale);
        const PlumeRibbonIndex::RibbonId id = index.addRibbon(&owners[1]);
        const glm::vec3 p =
            glm::vec3(rng.range(-1.f, 1.f), rng.range(-1.f, 1.f), rng.range(-1.f, 1.f)) * scale;
        index.append(id, p);
        for (int i = 0; i < 200; ++i) {
            const glm::vec3 q =
                p + glm::vec3(rng.range(-1.f, 1.f), rng.range(-1.f, 1.f), rng.range(-1.f, 1.f)) * scale;
            const float reach = glm::distance(p, q);
            ASSERT_TRUE(index.findOtherPoint(&owners[0], q, reach)) << i;
            ASSERT_FALSE(index.findOtherPoint(&owners[0], q, std::nextafter(reach, 0.f))) << i;
        }
        index.removeRibbon(id);
    }
}

TEST_F(PlumeRibbonIndexTest, PointsThatAreNotFiniteAreNeverInReach) {
    const PlumeRibbonIndex::RibbonId id = index.addRibbon(&owners[1]);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    index.append(id, glm::vec3(nan, 0.f, 0.f));
    index.append(id, glm::vec3(std::numeric_limits<float>::infinity(), 0.f, 0.f));
    index.append(id, glm::vec3(1.f, 0.f, 0.f));
    EXPECT_EQ(index.pointCount(id), 3u);
    EXPECT_FALSE(index.findOtherPoint(&owners[0], glm::vec3(0.f), 0.5f));
    EXPECT_TRUE(index.findOtherPoint(&owners[0], glm::vec3(0.f), 1.f));
    EXPECT_FALSE(index.findOtherPoint(&owners[0], glm::vec3(nan), 1.f));
    // The third point (number 2) is the only own one.
    EXPECT_FALSE(index.findOwnPoint(id, 2, glm::vec3(0.f), 1.f));
    EXPECT_TRUE(index.findOwnPoint(id, 3, glm::vec3(0.f), 1.f));
}

TEST_F(PlumeRibbonIndexTest, TrimmedAndRemovedPointsLeaveTheGrid) {
    const PlumeRibbonIndex::RibbonId id = index.addRibbon(&owners[1]);
    for (int i = 0; i < 100; ++i)
        index.append(id, glm::vec3(0.01f * i, 0.f, 0.f));
    index.trimOldest(id, 60);
    EXPECT_EQ(index.pointCount(id), 40u);
    EXPECT_EQ(index.firstIndex(id), 60u);
    EXPECT_FALSE(index.findOtherPoint(&owners[0], glm::vec3(0.f), 0.55f));
    EXPECT_TRUE(index.findOtherPoint(&owners[0], glm::vec3(0.f), 0.6f));
    // Questions sweep the dropped points out of the cells they look at.
    EXPECT_EQ(index.storedPoints(), 40u);
    index.removeRibbon(id);
    EXPECT_FALSE(index.findOtherPoint(&owners[0], glm::vec3(0.f), 5.f));
    EXPECT_EQ(index.storedPoints(), 0u);
}

// Ribbons whose points the index reads from the ribbon's own line (as the
// plume controllers give them) answer as those it copies, through trims long
// enough for the copies to let go of their trimmed points.
TEST_F(PlumeRibbonIndexTest, SharedAndCopiedRibbonsGiveTheAnswersOfAWalkThroughLongTrims) {
    engine::RandomGenerator rng(11);
    index.setCellSize(1.2f);
    std::vector<Ribbon> ribbons(6);
    for (int r = 0; r < 6; ++r) {
        Ribbon& ribbon = ribbons[size_t(r)];
        ribbon.owner = r % 4;
        ribbon.id = index.addRibbon(&owners[ribbon.owner], r % 2 == 0 ? &ribbon.line : nullptr);
    }
    for (int round = 0; round < 3; ++round) {
        for (Ribbon& ribbon : ribbons) {
            glm::vec3 p = ribbon.points.empty() ? rng.insideUnitSphere() * 4.f : ribbon.points.back();
            for (int i = 0; i < 1500; ++i) {
                p += rng.onUnitSphere() * 0.06f;
                ribbon.points.push_back(p);
                ribbon.line.push_back(p);
                index.append(ribbon.id, p);
            }
            const size_t cut = rng.below(1400);
            index.trimOldest(ribbon.id, cut);
            ribbon.first = std::min(ribbon.points.size(), ribbon.first + cut);
            ASSERT_EQ(index.firstIndex(ribbon.id), ribbon.first);
        }
        for (int q = 0; q < 1500; ++q) {
            const glm::vec3 place = rng.insideUnitSphere() * 5.f;
            const float reach = rng.range(0.f, 1.f);
            const int owner = static_cast<int>(rng.below(4));
            PlumeRibbonIndex::Hit hit;
            const bool walked = otherByWalking(ribbons, owner, place, reach);
            ASSERT_EQ(index.findOtherPoint(&owners[owner], place, reach, &hit), walked) << round << " " << q;
            if (walked) {
                // The hit names a point that is really there.
                const Ribbon* found = nullptr;
                for (const Ribbon& r : ribbons)
                    if (r.id == hit.ribbon)
                        found = &r;
                ASSERT_NE(found, nullptr);
                ASSERT_LT(hit.index, found->points.size());
                EXPECT_EQ(found->points[hit.index], hit.position);
            }
            const Ribbon& own = ribbons[rng.below(6)];
            const uint64_t limit = rng.below(uint32_t(own.points.size()) + 1);
            ASSERT_EQ(index.findOwnPoint(own.id, limit, place, reach), ownByWalking(own, limit, place, reach))
                << round << " " << q;
        }
    }
}

// Worms painting at the same time through the same cells, over and over (each
// ribbon circles the same few cells, its points interleaved with the others'
// in every cell), with trims that cut runs of consecutive points in two and
// ribbons removed and disabled on the way: the answers of a walk, and the
// count of points held equal to the points still on live ribbons once every
// cell has been looked at.
TEST_F(PlumeRibbonIndexTest, InterleavedRibbonsCirclingTheSameCellsGiveTheAnswersOfAWalk) {
    engine::RandomGenerator rng(23);
    index.setCellSize(0.5f);
    std::vector<Ribbon> ribbons(5);
    for (int r = 0; r < 5; ++r) {
        Ribbon& ribbon = ribbons[size_t(r)];
        ribbon.owner = r % 3;
        ribbon.id = index.addRibbon(&owners[ribbon.owner], r != 4 ? &ribbon.line : nullptr);
    }
    auto checkQuestions = [&](int round) {
        for (int q = 0; q < 600; ++q) {
            const glm::vec3 place = rng.insideUnitSphere() * 1.5f;
            const float reach = rng.range(0.f, 0.6f);
            const int owner = static_cast<int>(rng.below(4));
            ASSERT_EQ(index.findOtherPoint(&owners[owner], place, reach),
                      otherByWalking(ribbons, owner, place, reach))
                << round << " " << q;
            const Ribbon& own = ribbons[rng.below(5)];
            const uint64_t limit = rng.below(uint32_t(own.points.size()) + 1);
            ASSERT_EQ(index.findOwnPoint(own.id, limit, place, reach), ownByWalking(own, limit, place, reach))
                << round << " " << q;
        }
    };
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 400; ++i)
            for (size_t r = 0; r < ribbons.size(); ++r) {
                Ribbon& ribbon = ribbons[r];
                if (ribbon.removed)
                    continue;
                // A circle of radius 1 around the middle, a little off it each time.
                const float a = 0.05f * float(i + round * 400) + float(r);
                const glm::vec3 p(std::cos(a), std::sin(a) * 0.7f, 0.2f * float(r) - 0.4f);
                const glm::vec3 wobble = rng.insideUnitSphere() * 0.02f;
                ribbon.points.push_back(p + wobble);
                ribbon.line.push_back(p + wobble);
                index.append(ribbon.id, p + wobble);
            }
        checkQuestions(round);
        // Cut every ribbon somewhere inside its points.
        for (Ribbon& ribbon : ribbons) {
            if (ribbon.removed)
                continue;
            const size_t cut = rng.below(300);
            index.trimOldest(ribbon.id, cut);
            ribbon.first = std::min(ribbon.points.size(), ribbon.first + cut);
        }
        if (round == 2) {
            index.removeRibbon(ribbons[1].id);
            ribbons[1].removed = true;
        }
        if (round == 3) {
            index.setEnabled(ribbons[3].id, false);
            ribbons[3].enabled = false;
        }
        checkQuestions(round);
    }
    // A question from far away whose reach covers every cell but no point,
    // once for each owner, sweeps every cell: what stays held is what is
    // still on a live ribbon.
    index.setEnabled(ribbons[3].id, true);
    const glm::vec3 far(1e4f, 0.f, 0.f);
    for (int owner = 0; owner < 4; ++owner)
        ASSERT_FALSE(index.findOtherPoint(&owners[owner], far, 9000.f));
    size_t live = 0;
    for (const Ribbon& ribbon : ribbons)
        if (!ribbon.removed)
            live += ribbon.points.size() - ribbon.first;
    EXPECT_EQ(index.storedPoints(), live);
}

TEST_F(PlumeRibbonIndexTest, APointAppendedOutOfStepWithItsSharedLineIsLoggedAndNotIndexed) {
    engine::LinePoints line;
    const PlumeRibbonIndex::RibbonId id = index.addRibbon(&owners[1], &line);
    line.push_back(glm::vec3(0.f));
    index.append(id, line.back());
    engine::LogCapture log;
    index.append(id, glm::vec3(3.f, 0.f, 0.f)); // never pushed onto the line
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "out of step"));
    EXPECT_TRUE(index.findOtherPoint(&owners[0], glm::vec3(0.f), 0.1f));
    EXPECT_FALSE(index.findOtherPoint(&owners[0], glm::vec3(3.f, 0.f, 0.f), 0.5f));
}

// A worm running along a ribbon finds the next point of it near its last
// hit; the points found are only ever ones the search counts.
TEST_F(PlumeRibbonIndexTest, TheNeighboursOfALastHitCountOnlyWhereTheSearchWould) {
    const PlumeRibbonIndex::RibbonId id = index.addRibbon(&owners[1]);
    for (int i = 0; i < 100; ++i)
        index.append(id, glm::vec3(0.05f * i, 0.f, 0.f)); // point i at x = 0.05 i
    PlumeRibbonIndex::Hit last;
    ASSERT_TRUE(index.findOtherPoint(&owners[0], glm::vec3(1.f, 0.f, 0.f), 0.01f, &last));
    ASSERT_EQ(last.index, 20u);
    PlumeRibbonIndex::Hit hit;
    // Moved on along the ribbon: point 30 is out of the last hit's reach but in its neighbours'.
    const glm::vec3 on(1.5f, 0.f, 0.f);
    EXPECT_FALSE(index.stillOther(last, &owners[0], on, 0.1f));
    ASSERT_TRUE(index.nearOther(last, &owners[0], on, 0.1f, &hit));
    EXPECT_LE(glm::distance(hit.position, on), 0.1f);
    EXPECT_EQ(hit.ribbon, id);
    // The same question from the ribbon's owner, and from the same place as its own ribbon below a limit.
    EXPECT_FALSE(index.nearOther(last, &owners[1], on, 0.1f, &hit));
    EXPECT_TRUE(index.nearOwn(last, id, 31, on, 0.1f, &hit));
    EXPECT_LT(hit.index, 31u);
    EXPECT_FALSE(index.nearOwn(last, id, 28, on, 0.1f, &hit)) << "points 28 on are not counted";
    // Too far along the ribbon for the neighbours: the search has to answer.
    EXPECT_FALSE(index.nearOther(last, &owners[0], glm::vec3(4.f, 0.f, 0.f), 0.1f, &hit));
    EXPECT_TRUE(index.findOtherPoint(&owners[0], glm::vec3(4.f, 0.f, 0.f), 0.1f));
    // Trimmed points and a switched-off ribbon count for neither.
    index.trimOldest(id, 25);
    EXPECT_FALSE(index.nearOther(last, &owners[0], glm::vec3(1.1f, 0.f, 0.f), 0.06f, &hit));
    EXPECT_TRUE(index.nearOther(last, &owners[0], on, 0.1f, &hit));
    index.setEnabled(id, false);
    EXPECT_FALSE(index.nearOther(last, &owners[0], on, 0.1f, &hit));
    index.setEnabled(id, true);
    index.removeRibbon(id);
    EXPECT_FALSE(index.nearOther(last, &owners[0], on, 0.1f, &hit));
    EXPECT_FALSE(index.nearOwn(last, id, 100, on, 0.1f, &hit));

    // A shared line with a point appended out of step: the numbers no
    // longer match the line, so the neighbours are not read.
    engine::LinePoints line;
    const PlumeRibbonIndex::RibbonId shared = index.addRibbon(&owners[2], &line);
    for (int i = 0; i < 10; ++i) {
        line.push_back(glm::vec3(0.05f * i, 1.f, 0.f));
        index.append(shared, line.back());
    }
    PlumeRibbonIndex::Hit first;
    ASSERT_TRUE(index.findOtherPoint(&owners[0], glm::vec3(0.f, 1.f, 0.f), 0.01f, &first));
    EXPECT_TRUE(index.nearOther(first, &owners[0], glm::vec3(0.2f, 1.f, 0.f), 0.01f, &hit));
    engine::LogCapture log;
    index.append(shared, glm::vec3(0.5f, 1.f, 0.f)); // never pushed onto the line
    EXPECT_FALSE(index.nearOther(first, &owners[0], glm::vec3(0.2f, 1.f, 0.f), 0.01f, &hit));
    EXPECT_TRUE(index.findOtherPoint(&owners[0], glm::vec3(0.2f, 1.f, 0.f), 0.01f));
}

} // namespace
