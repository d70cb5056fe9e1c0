/*
 * Keeps a list of distinct graph pointers it does not own, scans them on first need or all at
 * once, and answers a nearest-point query by asking each graph and keeping the closest valid hit.
 */
#include "platform/nav/NavSystem.h"

#include <algorithm>

namespace engine {

void NavSystem::addGraph(NavGraph* graph) {
    if (graph && std::find(graphs_.begin(), graphs_.end(), graph) == graphs_.end())
        graphs_.push_back(graph);
}

void NavSystem::removeGraph(NavGraph* graph) {
    graphs_.erase(std::remove(graphs_.begin(), graphs_.end(), graph), graphs_.end());
}

void NavSystem::scanMissing() {
    for (NavGraph* g : graphs_)
        if (g->scanCount() == 0)
            g->scan();
}

void NavSystem::scanAll() {
    for (NavGraph* g : graphs_)
        g->rescan();
}

NavHit NavSystem::nearestPoint(const glm::vec3& p, NavGraph** graph) const {
    NavHit best;
    if (graph)
        *graph = nullptr;
    for (NavGraph* g : graphs_) {
        NavHit hit = g->nearestPoint(p);
        // The comparison is strict, so on equal distances the graph added earlier wins.
        if (hit.valid() && (!best.valid() || hit.distance < best.distance)) {
            best = hit;
            if (graph)
                *graph = g;
        }
    }
    return best;
}

} // namespace engine
