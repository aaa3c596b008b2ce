// Marks a component only the player's car needs (its sound, say); a car turned into a traffic model
// drops every such part without knowing what they are.
#pragma once

namespace Korvane {

class PlayerCarPart {
public:
    virtual ~PlayerCarPart() = default;
};

}  // namespace Korvane
