// Multicast event. Subscribing returns a token, listening a Subscription that unsubscribes when it goes;
// raising with no listeners is fine; listeners may subscribe or unsubscribe while the event is being raised.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// One listener's hold on an event, released when the holder is destroyed or reassigned. A copied holder
// listens to nothing: a copied component subscribes for itself. Outliving the event is safe.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> release) : release_(std::move(release)) {}
    Subscription(const Subscription&) {}
    Subscription(Subscription&& other) noexcept : release_(std::exchange(other.release_, {})) {}
    Subscription& operator=(const Subscription& other) {
        if (this != &other) Reset();
        return *this;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            release_ = std::exchange(other.release_, {});
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto release = std::exchange(release_, {})) release();
    }
    explicit operator bool() const { return static_cast<bool>(release_); }

private:
    std::function<void()> release_;
};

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
    // Subscribes for as long as the returned object lives.
    [[nodiscard]] Subscription Listen(Handler handler) {
        const Token t = Subscribe(std::move(handler));
        return Subscription([weak = std::weak_ptr<HandlerList>(handlers_), t] {
            if (auto list = weak.lock()) Erase(*list, t);
        });
    }

    void Unsubscribe(Token token) { Erase(*handlers_, token); }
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
    using HandlerList = std::vector<std::pair<Token, std::shared_ptr<Handler>>>;

    static void Erase(HandlerList& list, Token token) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->first == token) {
                list.erase(it);
                return;
            }
        }
    }
    bool StillSubscribed(Token token) const {
        for (auto& h : *handlers_)
            if (h.first == token) return true;
        return false;
    }

    std::shared_ptr<HandlerList> handlers_ = std::make_shared<HandlerList>();
    Token nextToken_ = 1;
};

}  // namespace Engine
