// Frame costs of the engine loop: behaviours, bodies in contact, and an empty headless frame.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"

using namespace Engine;

namespace {

// A cheap script load: it turns at 90 degrees a second, so a frame of 1/30 s adds 3 degrees and
// writes the transform once.
class Spinner : public Behaviour {
    ENGINE_COMPONENT(Spinner)
public:
    float angle = 0;
    void Update() override {
        angle += 90.0f * Time::deltaTime();
        transform()->SetLocalRotation(Quaternion::Euler(0, angle, 0));
    }
};

// Google Benchmark may call a benchmark function several times while it settles on an iteration
// count, so each call starts from an emptied runtime and registry; objects left from an earlier
// call would add to the measured frame.
void FreshScene() {
    Runtime::ResetForTests();
    SceneManager::ClearRegistry();
    SceneManager::RegisterScene(0, "Bench", {});
    SceneManager::LoadScene(0);
}

void BM_EmptyHeadlessFrame(benchmark::State& state) {
    FreshScene();
    for (auto _ : state) Runtime::Step(1.0 / 30);
    Runtime::ResetForTests();
}
BENCHMARK(BM_EmptyHeadlessFrame);

// 1,000 behaviours with Update and 60 boxes sliding into each other on a floor.
void BM_BusyFrame(benchmark::State& state) {
    FreshScene();
    for (int i = 0; i < 1000; ++i) GameObject::Create("spinner")->AddComponent<Spinner>();
    GameObject* floor = GameObject::Create("floor");
    floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    floor->transform()->SetPosition({0, -0.5f, 0});
    // Six rows of ten: box 37 lands in column 7 of row 3, at x 7.35 and y 3.53.
    for (int i = 0; i < 60; ++i) {
        GameObject* box = GameObject::Create("box");
        box->transform()->SetPosition({static_cast<float>(i % 10) * 1.05f, 0.5f + static_cast<float>(i / 10) * 1.01f, 0});
        box->AddComponent<BoxCollider>();
        auto* rb = box->AddComponent<Rigidbody>();
        // Odd columns go right and even ones left, so columns 1 and 2 close in on each other while
        // 0 and 1 part.
        rb->SetVelocity({(i % 2) ? 2.0f : -2.0f, 0, 0});
    }
    for (int i = 0; i < 30; ++i) Runtime::Step(1.0 / 30);  // settle into contact
    for (auto _ : state) Runtime::Step(1.0 / 30);
    // Read before the reset below, while the bodies still exist.
    state.counters["contacts"] = static_cast<double>(Physics::GetStats().contacts);
    Runtime::ResetForTests();
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
