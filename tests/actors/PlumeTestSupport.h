#pragma once
// Plume mode on a real level with still bots that the test walks over the
// surface by hand, and the ribbon checks done the long way (walking whole
// ribbons) to hold the index's answers against.
#include <glm/glm.hpp>
#include <vector>

#include "actors/LosePartsFromPlume.h"
#include "actors/PlumeController.h"
#include "bots/BotsTestFixture.h"
#include "platform/nav/NavGraph.h"

namespace orbit_test {

class PlumeFixture : public BotsFixture {
protected:
    // A plume level with still bots; each bot gets its ribbon and its loss
    // of segments at once.
    void startPlumeLevel(int bots = 2, bool makeRibbons = true) {
        LevelRow row;
        row.botAmount = bots;
        row.splatoonMode = true;
        row.swordsAmount = 2;
        startStillMatch(row, {.spawnerOff = true, .botsSenseContacts = false});
        for (Bot* b : spawned()) {
            b->plumeInited = true;
            ribbons.push_back(makeRibbons ? makeRibbon(*b) : nullptr);
            losses.push_back(makeRibbons ? LosePartsFromPlume::AddTo(*b) : nullptr);
        }
        runFrames(1);
    }
    // The bot's ribbon, its first point where the bot is now.
    static PlumeController* makeRibbon(Bot& b) {
        return PlumeController::CreateFor(b, glm::vec4(0.2f, 0.6f, 0.9f, 1.f));
    }
    // Brings the bot's tail to exactly n parts.
    void setParts(Bot& b, int n) {
        BotTail& tail = *b.tail;
        while (tail.PartsCount() < n)
            tail.AddPart();
        if (tail.PartsCount() > n) {
            tail.SplitAt(n);
            runPhysicsStep();
        }
        ASSERT_EQ(tail.PartsCount(), n);
    }

    // The surface point nearest to p, and its normal.
    static engine::NavHit surfaceAt(const glm::vec3& p) {
        return engine::PathAgent::graph()->nearestPoint(p);
    }

    // Puts the bot on the surface at p, heading along `heading`.
    static void place(Bot& b, const glm::vec3& p, const glm::vec3& heading) {
        const engine::NavHit h = surfaceAt(p);
        glm::vec3 forward = heading - h.normal * glm::dot(heading, h.normal);
        if (glm::length(forward) < 1e-4f)
            forward = glm::cross(h.normal, glm::vec3(1.f, 0.f, 0.f));
        b.transform().setPositionAndRotation(
            h.point, engine::rotations::lookRotation(glm::normalize(forward), h.normal));
    }

    // A line of surface points from `from` along `dir`, `step` apart.
    static std::vector<glm::vec3> line(const glm::vec3& from, const glm::vec3& dir, int count, float step) {
        std::vector<glm::vec3> out;
        for (int i = 0; i < count; ++i)
            out.push_back(surfaceAt(from + dir * (step * i)).point);
        return out;
    }

    // Walks the bot along the points, one per frame.
    void walk(Bot& b, const std::vector<glm::vec3>& points, const glm::vec3& heading) {
        for (const glm::vec3& p : points) {
            place(b, p, heading);
            runFrames(1);
        }
    }

    // A surface point and a direction along the surface there, away from the player.
    void pickSpot(glm::vec3& at, glm::vec3& dir) {
        const glm::vec3 playerAt = player().transform().position();
        at = surfaceAt(-playerAt).point;
        const glm::vec3 n = surfaceAt(at).normal;
        dir = glm::normalize(glm::cross(n, glm::vec3(0.3f, 0.2f, 0.93f)));
    }

    // The boost check by walking the whole ribbon.
    static bool boostByWalking(PlumeController& c) {
        const engine::LinePoints& points = c.Points();
        const glm::vec3 anchor = c.Position();
        for (long long i = 0; i < static_cast<long long>(points.size()) - c.boostCheckGap; ++i)
            if (glm::distance(points[static_cast<size_t>(i)], anchor) <= c.width)
                return true;
        return false;
    }
    // The loss check by walking every other registered ribbon.
    static bool onOtherByWalking(LosePartsFromPlume& l) {
        const BaseActor* self = l.actor.get();
        const glm::vec3 here = self->transform().position();
        for (PlumeController* c : PlumeController::Registered()) {
            if (c->actor.get() == self)
                continue;
            for (const glm::vec3& p : c->Points())
                if (glm::distance(p, here) <= l.width)
                    return true;
        }
        return false;
    }

    std::vector<PlumeController*> ribbons;
    std::vector<LosePartsFromPlume*> losses;
};

} // namespace orbit_test
