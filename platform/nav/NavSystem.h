#pragma once
// The set of surface graphs of a scene, with the switch that tells whether
// the graphs scanned when the level was built are used as they are or
// rebuilt (a level shown at a scale other than 1 rebuilds them).
#include "platform/nav/NavGraph.h"

#include <vector>

namespace engine {

class NavSystem {
public:
    // Graphs are not owned; a graph must be removed before it is destroyed.
    void addGraph(NavGraph* graph);
    void removeGraph(NavGraph* graph);
    const std::vector<NavGraph*>& graphs() const { return graphs_; }
    // The first graph, or nullptr.
    NavGraph* mainGraph() const { return graphs_.empty() ? nullptr : graphs_.front(); }

    // True (the default): the graphs scanned at start-up are kept.
    void setUseCachedStartupGraph(bool use) { useCachedStartup_ = use; }
    bool useCachedStartupGraph() const { return useCachedStartup_; }

    // Scans the graphs that have never been scanned (the start-up scan).
    void scanMissing();
    // Rebuilds every graph from its source, scale and offset.
    void scanAll();

    // The nearest surface point over all graphs (invalid without graphs);
    // *graph receives the graph it lies on when given.
    NavHit nearestPoint(const glm::vec3& p, NavGraph** graph = nullptr) const;

private:
    std::vector<NavGraph*> graphs_;
    bool useCachedStartup_ = true;
};

} // namespace engine
