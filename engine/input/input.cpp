/*
 * Gathers key, touch and wheel events as they arrive and turns them into a state that holds still
 * for one frame. The event calls only write pending data; BeginFrame moves it into held, touches
 * and scroll, which the getters read. It then updates the pads and, after them, the tilt. All of
 * it sits in one static State without locks, so events and BeginFrame belong on one thread.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "engine/core/time.h"
#include "engine/input/game_controllers.h"
#include "engine/input/motion_sensors.h"

namespace Engine {
namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// One contact, kept until the frame after its Ended. position comes from the latest event and
// reported is what the last frame showed, so their difference is the frame's movement.
struct Finger {
    int id = 0;
    Vector2 position{}, reported{};
    bool began = true;     // not yet seen by a frame
    bool lifted = false;   // up reported
    bool ended = false;    // its Ended frame has been shown
};

struct State {
    std::array<bool, kKeys> held{};      // state seen by game code this frame
    std::array<bool, kKeys> previous{};  // state of the frame before
    std::array<bool, kKeys> pending{};   // latest state from the event sources
    std::array<bool, kKeys> tapped{};    // pressed and released between two frames: still counts once
    std::vector<Finger> fingers;         // down, or lifted and not yet shown as Ended
    std::vector<Touch> touches;          // this frame's
    float pendingScroll = 0.0f, scroll = 0.0f;
};


State& S() {
    static State s;
    return s;
}

size_t Index(KeyCode k) { return static_cast<size_t>(k); }

// A lifted finger no longer matches, so an id used again at once starts a new Finger while the old
// one still waits to show Ended.
Finger* FindFinger(int id) {
    for (Finger& f : S().fingers)
        if (f.id == id && !f.lifted) return &f;
    return nullptr;
}

}  // namespace

bool Input::GetKey(KeyCode key) { return S().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return S().held[Index(key)] && !S().previous[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return !S().held[Index(key)] && S().previous[Index(key)]; }
// Starts at 1 to leave out KeyCode::None.
bool Input::anyKey() { return std::any_of(S().held.begin() + 1, S().held.end(), [](bool b) { return b; }); }

void Input::PressKey(KeyCode key) {
    S().pending[Index(key)] = true;
    S().tapped[Index(key)] = true;
}

// Leaves tapped alone, so a press and release before the next BeginFrame still shows.
void Input::ReleaseKey(KeyCode key) { S().pending[Index(key)] = false; }

void Input::FingerDown(int fingerId, Vector2 pixel) {
    // A second down for a finger already down only moves it, so it does not begin twice.
    if (Finger* f = FindFinger(fingerId)) {
        f->position = pixel;
        return;
    }
    Finger f;
    f.id = fingerId;
    f.position = f.reported = pixel;
    S().fingers.push_back(f);
}

void Input::FingerMove(int fingerId, Vector2 pixel) {
    if (Finger* f = FindFinger(fingerId)) f->position = pixel;
}

void Input::FingerUp(int fingerId, Vector2 pixel) {
    if (Finger* f = FindFinger(fingerId)) {
        f->position = pixel;
        f->lifted = true;
    }
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) { return S().touches.at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::touches() { return S().touches; }

void Input::BeginFrame() {
    State& s = S();
    s.previous = s.held;
    for (size_t i = 0; i < kKeys; ++i) {
        // A tap that started and ended between frames still shows as held for one frame.
        s.held[i] = s.pending[i] || (s.tapped[i] && !s.previous[i]);
        s.tapped[i] = false;
    }
    // Unknown key names map to KeyCode::None, so its slot is kept up whatever was pressed.
    s.held[0] = false;

    s.scroll = s.pendingScroll;
    s.pendingScroll = 0.0f;
    // Fingers shown as Ended last frame go now, before the new touches are built, so Ended lasts
    // one frame.
    std::erase_if(s.fingers, [](const Finger& f) { return f.ended; });
    s.touches.clear();
    for (Finger& f : s.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // From (100, 50) last frame to (103, 50) now gives (3, 0) and Moved; travel before a
        // finger's first frame is not counted.
        t.deltaPosition = f.began ? Vector2{} : f.position - f.reported;
        // This test must come before lifted: a finger that is both would otherwise show Ended
        // without ever showing Began.
        if (f.began) {
            t.phase = TouchPhase::Began;
            f.began = false;
        } else if (f.lifted) {
            t.phase = TouchPhase::Ended;
            f.ended = true;
        } else {
            t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        f.reported = f.position;
        s.touches.push_back(t);
    }
    // Pads go first, since Accelerometer::Update reads the merged left stick as well as this
    // frame's keys.
    GameControllers::BeginFrame();
    Accelerometer::Update(Time::unscaledDeltaTime());
}

void Input::Scroll(float steps) { S().pendingScroll += steps; }
float Input::mouseScrollDelta() { return S().scroll; }

void Input::Reset() {
    S() = State{};
    GameControllers::Reset();
    Accelerometer::Reset();
}

KeyCode Input::KeyFromName(std::string_view name) {
    std::string n(name);
    // Case does not matter: "Space" becomes "space". The lambda takes an unsigned char because
    // tolower is undefined for other negative values.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::pair<const char*, KeyCode> names[] = {
        {"up", KeyCode::Up},         {"down", KeyCode::Down},       {"left", KeyCode::Left},     {"right", KeyCode::Right},
        {"w", KeyCode::W},           {"a", KeyCode::A},             {"s", KeyCode::S},           {"d", KeyCode::D},
        {"q", KeyCode::Q},           {"e", KeyCode::E},             {"r", KeyCode::R},           {"f", KeyCode::F},
        {"g", KeyCode::G},           {"p", KeyCode::P},             {"space", KeyCode::Space},   {"return", KeyCode::Return},
        {"enter", KeyCode::Return},  {"escape", KeyCode::Escape},   {"lshift", KeyCode::LeftShift},
        {"rshift", KeyCode::RightShift}, {"tab", KeyCode::Tab},     {"backspace", KeyCode::Backspace},
        {"1", KeyCode::Alpha1},      {"2", KeyCode::Alpha2},        {"3", KeyCode::Alpha3},      {"4", KeyCode::Alpha4},
        {"5", KeyCode::Alpha5},      {"6", KeyCode::Alpha6},        {"7", KeyCode::Alpha7},      {"f3", KeyCode::F3}, {"f1", KeyCode::F1},
        {"c", KeyCode::C},           {"plus", KeyCode::Plus},       {"minus", KeyCode::Minus},
    };
    for (auto& [k, v] : names)
        if (n == k) return v;
    return KeyCode::None;
}

}  // namespace Engine
