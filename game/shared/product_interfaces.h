// What every buyable thing in the garage offers: upgrade levels, paints and wheels, roads.
#pragma once

#include <cstdint>
#include <string>

namespace Korvane {

class IOwnable {
public:
    virtual ~IOwnable() = default;
    virtual void Own() = 0;
};

// Open means usable by the player; open by default means usable without being bought.
class IOpenable {
public:
    virtual ~IOpenable() = default;
    virtual bool IsOpen() const = 0;
    virtual bool IsOpenByDefault() const = 0;
    virtual void Unlock() = 0;
    virtual void Lock() = 0;
};

class IBuyableProduct : public virtual IOwnable, public virtual IOpenable {
public:
    virtual const std::string& Name() const = 0;
    virtual int32_t Price() const = 0;
    // Name of the icon sprite, "" for none.
    virtual const std::string& Icon() const = 0;
};

// Chosen means currently selected in its list.
class IChoosable {
public:
    virtual ~IChoosable() = default;
    virtual bool IsChoosed() const = 0;
    virtual void SetChoosed(bool isChoosed = true) = 0;
};

}  // namespace Korvane
