// A kind of roadside prop: which template, and how every placed copy is offset, turned and scaled.
// The three concrete kinds decide where on a tile the copies go.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/reset_on_copy.h"
#include "engine/math/vector.h"

namespace Korvane {

class ObjectPooler;
class TerrainTile;

// Templates of props live in this resource folder.
inline constexpr const char* kEnvironmentPropsFolder = "Environment Props/";

// What one race has made of a prop kind; a copy starts afresh.
struct EnvironmentPropState {
    bool initialized = false;
    std::unique_ptr<ObjectPooler> objectsPool;
};

class EnvironmentProp : protected Engine::ResetOnCopy<EnvironmentPropState> {
public:
    EnvironmentProp();
    // Copies take the designer's values only; a pool belongs to the race that filled it.
    EnvironmentProp(const EnvironmentProp& other);
    EnvironmentProp& operator=(const EnvironmentProp& other);
    EnvironmentProp(EnvironmentProp&&) noexcept;
    EnvironmentProp& operator=(EnvironmentProp&&) noexcept;
    virtual ~EnvironmentProp();

    // Name inside "Environment Props/".
    std::string templateName;
    bool isGenerating = true;
    Engine::Vector3 offset{};
    bool randomRotation = false;
    bool randomScale = false;
    float maxScale = 3.0f;

    bool Initialized() const { return initialized; }
    ObjectPooler* ObjectsPool() const { return objectsPool.get(); }

    // Once, on first use: makes the pool with one copy of the template.
    virtual void Initialize();
    // World positions for this tile; the base kind yields the world origin.
    virtual std::vector<Engine::Vector3> GetPropPositions(const TerrainTile& tile);

    // Initialises when needed, takes one pooled copy per position and records it on the tile.
    void PlaceOn(TerrainTile& tile);
};

}  // namespace Korvane
