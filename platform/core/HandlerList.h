#pragma once
// A list of handlers called together, in the order they were added (what C#
// calls an event): button clicks and text edits here, the game's
// notifications above. add() returns the handle that remove() takes back. A
// raise runs the handlers present when it began: one added during a raise
// runs from the next raise on, one removed during a raise still runs in it.
// Handlers are called synchronously, on the caller's thread.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    // 0 (and nothing added) for an empty handler.
    int add(Handler handler) {
        if (!handler)
            return 0;
        const int id = ++lastId_;
        entries_.push_back(Entry{id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    // False when no handler has that handle.
    bool remove(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void raise(Args... args) const {
        if (entries_.empty())
            return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot)
            (*e.handler)(args...);
    }
    std::size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

} // namespace engine
