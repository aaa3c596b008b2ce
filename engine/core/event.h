// Multicast event. Subscribing returns a token; raising with no listeners is fine; listeners may
// subscribe or unsubscribe while the event is being raised.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = int;

    Event() = default;
    // A copied owner starts with no listeners of its own.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Token Subscribe(Handler handler) {
        Token t = nextToken_++;
        handlers_->push_back({t, std::make_shared<Handler>(std::move(handler))});
        return t;
    }
    Token operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    void Unsubscribe(Token token) {
        auto& hs = *handlers_;
        for (auto it = hs.begin(); it != hs.end(); ++it) {
            if (it->first == token) {
                hs.erase(it);
                return;
            }
        }
    }
    void operator-=(Token token) { Unsubscribe(token); }

    void Raise(Args... args) const {
        // Snapshot: handlers added during the raise wait for the next one.
        auto snapshot = *handlers_;
        for (auto& [token, handler] : snapshot) {
            if (StillSubscribed(token)) (*handler)(args...);
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    void Clear() { handlers_->clear(); }
    size_t Count() const { return handlers_->size(); }

private:
    bool StillSubscribed(Token token) const {
        for (auto& h : *handlers_)
            if (h.first == token) return true;
        return false;
    }

    std::shared_ptr<std::vector<std::pair<Token, std::shared_ptr<Handler>>>> handlers_ =
        std::make_shared<std::vector<std::pair<Token, std::shared_ptr<Handler>>>>();
    Token nextToken_ = 1;
};

}  // namespace Engine
