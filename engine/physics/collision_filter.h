// Keeps pairs apart that the layer matrix ignores, or that belong to the same body.
// The broadphase filter stops new pairs; the near callback drops pairs that became ignored later.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace Engine::detail {

class LayerFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

void FilteringNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

}  // namespace Engine::detail
