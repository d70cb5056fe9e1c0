#pragma once
// A list of handlers raised together, in the order they were added (what C#
// calls an event). add() returns the handle that remove() takes. A raise
// calls the handlers present when it began: a handler added during a raise
// is called from the next raise on, one removed during a raise is still
// called in it.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Kelp {

template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;

    // 0 (and nothing added) for an empty handler.
    int add(Handler handler) {
        if (!handler) return 0;
        int id = ++lastId_;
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
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) (*e.handler)(args...);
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

} // namespace Kelp
