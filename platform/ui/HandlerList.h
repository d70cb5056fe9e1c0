#pragma once
// A list of click or edit handlers on one interface element, called in the
// order they were added. add() returns the handle that remove() takes back.
// A call runs the handlers present when it began: one added during the call
// runs from the next call on, one removed during it still runs in it.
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
    bool remove(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void clear() { entries_.clear(); }
    std::size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    void invoke(Args... args) const {
        if (entries_.empty())
            return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot)
            (*e.handler)(args...);
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

} // namespace engine
