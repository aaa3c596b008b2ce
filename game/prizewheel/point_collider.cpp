/*
 * Passes trigger contacts on to SpinScroller. A PointCollider reports the start and end of its
 * contact with the SpinPointer, handing over its own image, while the SpinPointer notes which
 * slice it has entered.
 */
#include "game/prizewheel/point_collider.h"

#include "engine/core/game_object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/ui/graphic.h"
#include "game/prizewheel/chunk_slice.h"
#include "game/prizewheel/spin_scroller.h"

namespace Spinvale {

void PointCollider::Start() {
    if (!pointSprite) pointSprite = GetComponent<Engine::Image>();
}

void PointCollider::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other->GetComponent<SpinPointer>()) return;
    if (SpinScroller* scroller = SpinScroller::Instance()) scroller->HitStart(pointSprite.Get());
}

void PointCollider::OnTriggerExit2D(Engine::Collider2D* other) {
    if (!other->GetComponent<SpinPointer>()) return;
    if (SpinScroller* scroller = SpinScroller::Instance()) scroller->HitEnd(pointSprite.Get());
}

void SpinPointer::OnTriggerEnter2D(Engine::Collider2D* other) {
    auto* slice = other->GetComponent<ChunkSlice>();
    if (!slice) return;
    // Each slice entered replaces the one before, and leaving a slice clears nothing, so between
    // two slices the last one entered still counts.
    if (SpinScroller* scroller = SpinScroller::Instance()) scroller->currentReward = slice;
}

}  // namespace Spinvale
