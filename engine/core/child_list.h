// An object's children in sibling order. The first child is often the first to go (skid marks gathered
// under one parent and destroyed as they fade, hundreds at a time), so taking it leaves an empty slot in
// front instead of moving every later child; the empty run is dropped once it is half the list.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

class GameObject;

class ChildList {
public:
    using Slot = std::unique_ptr<GameObject>;
    using iterator = std::vector<Slot>::iterator;
    using const_iterator = std::vector<Slot>::const_iterator;

    iterator begin() { return slots_.begin() + static_cast<std::ptrdiff_t>(head_); }
    iterator end() { return slots_.end(); }
    const_iterator begin() const { return slots_.begin() + static_cast<std::ptrdiff_t>(head_); }
    const_iterator end() const { return slots_.end(); }
    size_t size() const { return slots_.size() - head_; }
    bool empty() const { return size() == 0; }
    const Slot& operator[](size_t index) const { return slots_[head_ + index]; }
    const Slot& back() const { return slots_.back(); }

    void Insert(size_t index, Slot child) { slots_.insert(begin() + static_cast<std::ptrdiff_t>(index), std::move(child)); }
    // Removes the child at `at`, keeping the order of the rest.
    Slot Take(iterator at) {
        Slot taken = std::move(*at);
        if (at != begin()) {
            slots_.erase(at);
        } else if (++head_ * 2 >= slots_.size()) {
            slots_.erase(slots_.begin(), begin());
            head_ = 0;
        }
        return taken;
    }

private:
    std::vector<Slot> slots_;
    size_t head_ = 0;  // empty slots in front
};

}  // namespace Engine
