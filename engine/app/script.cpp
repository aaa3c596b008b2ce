/*
 * Parses a test script into commands and plays them against the running game. Parse checks verbs
 * and arguments before anything runs, so Update can rely on them. Each Update call first releases
 * keys and buttons that are due, then tests the pending wait, and then runs commands from next_ on
 * until one has to wait for a later frame. A command that fails is logged and counted, and the
 * script goes on with the next.
 */
#include "engine/app/script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/storage/atomic_file.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

// The whole word must be a number, so "2s" is refused. from_chars also accepts "inf" and "nan",
// which the finite test turns away.
bool ParseSeconds(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) && out >= 0;
}

// Looked up afresh for each use, because a button pressed in one frame may be gone when its
// release is due.
Button* FindButton(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<Button>() : nullptr;
}

// What a finger on the button's centre would land on instead (a screen over it, the loading cover);
// empty when the finger would reach the button.
std::string CoveredBy(const Button& button) {
    const Graphic* own = button.targetGraphic.Get();
    if (!own) own = button.GetComponent<Graphic>();
    const Canvas* canvas = own ? own->canvas() : nullptr;
    const auto* rt = button.GetComponent<RectTransform>();
    // Only screen-space overlay canvases are tested; a button on another kind counts as uncovered.
    if (!canvas || !rt || canvas->renderMode != RenderMode::ScreenSpaceOverlay) return {};
    const RaycastResult hit = EventSystem::Raycast(canvas->CanvasToScreen(rt->CanvasRect().center()));
    if (!hit.graphic) return {};
    // The hit is often the button's own label or icon, so a graphic anywhere below the button in
    // the hierarchy counts as the button.
    for (const Transform* t = hit.graphic->transform(); t; t = t->parent())
        if (t == button.transform()) return {};
    return hit.graphic->gameObject()->name();
}

// `until PATH` holds once an active object is there, `until !PATH` once none is.
bool UntilHolds(const ScriptCommand& c) {
    // front() needs a non-empty path, which Parse ensures; it also refuses a lone "!".
    const bool absent = c.path.front() == '!';
    const bool found = GameObject::Find(absent ? std::string_view(c.path).substr(1) : std::string_view(c.path)) != nullptr;
    // For "!Loading", absent is true, so the condition holds exactly when nothing was found.
    return found != absent;
}

}  // namespace

bool Script::Load(const std::string& file, std::string& error) {
    std::string source;
    if (!ReadFile(file, source, &error)) {
        error = "script " + file + ": " + error;
        return false;
    }
    if (!Parse(source, error)) {
        error = "script " + file + ": " + error;
        return false;
    }
    return true;
}

bool Script::Parse(const std::string& source, std::string& error) {
    commands_.clear();
    // Editors that save UTF-8 with a byte-order mark put it before the first command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(source.starts_with(kByteOrderMark) ? source.substr(kByteOrderMark.size()) : source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // getline removes only the line feed; the carriage return of a CRLF file would otherwise
        // end up in the text of expect.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream line(raw);
        ScriptCommand c;
        c.line = lineNo;
        // Extraction skips leading blanks, so indented comments are skipped too. Skipped lines
        // still count in lineNo, which keeps error messages in step with the file.
        if (!(line >> c.verb) || c.verb[0] == '#') continue;
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        std::string arg;
        if (c.verb == "wait" || c.verb == "waitgame") {
            if (!(line >> arg) || !ParseSeconds(arg, c.seconds)) return bad(c.verb + " needs a number of seconds");
        } else if (c.verb == "until") {
            if (!(line >> c.path) || c.path == "!") return bad("until needs a path");
        } else if (c.verb == "click" || c.verb == "key" || c.verb == "keydown" || c.verb == "keyup" || c.verb == "screenshot") {
            if (!(line >> c.path)) return bad(c.verb + " needs an argument");
            // The prefix test covers key, keydown and keyup. Refusing unknown names here spares
            // Update from handling KeyCode::None.
            if (c.verb.rfind("key", 0) == 0 && Input::KeyFromName(c.path) == KeyCode::None) return bad("unknown key '" + c.path + "'");
        } else if (c.verb == "hold") {
            if (!(line >> c.path >> arg) || !ParseSeconds(arg, c.seconds)) return bad("hold needs a path and a number of seconds");
        } else if (c.verb == "expect") {
            if (!(line >> c.path)) return bad("expect needs a path and a text");
            // The text is the rest of the line, inner spaces included: "expect HUD/Lap Lap 2 of 3"
            // looks for "Lap 2 of 3" at HUD/Lap.
            std::getline(line >> std::ws, c.text);
        } else {
            return bad("unknown command '" + c.verb + "'");
        }
        std::string extra;
        if (c.verb != "expect" && (line >> extra)) return bad("unexpected '" + extra + "'");
        commands_.push_back(std::move(c));
    }
    next_ = 0;
    // A negative time means that no such wait is pending.
    waitUntil_ = gameWaitUntil_ = gameTimeline_ = -1;
    untilCommand_.reset();
    return true;
}

void Script::Fail(const ScriptCommand& c, const std::string& why) {
    ++failures_;
    Log::Error("script line " + std::to_string(c.line) + " (" + c.verb + " " + c.path + "): " + why);
}

void Script::Update(double realNow) {
    // A tapped key stays down from one call to the next, so the frame stepped in between can see
    // it.
    for (auto& k : keysToRelease_) Input::ReleaseKey(Input::KeyFromName(k));
    keysToRelease_.clear();
    // Due holds are released before the waits below can return, so a button comes up on time while
    // the script waits for something else.
    std::erase_if(holds_, [realNow](const Hold& h) {
        // The small tolerance absorbs rounding in summed frame times, which could otherwise delay
        // a release by a frame.
        if (realNow + 1e-6 < h.release) return false;
        if (Button* b = FindButton(h.path)) b->PointerUp();
        return true;
    });
    if (waitUntil_ >= 0) {
        if (realNow + 1e-6 < waitUntil_) return;
        waitUntil_ = -1;
        gameTimeline_ = -1;
    }
    if (gameWaitUntil_ >= 0) {
        if (Time::timeAsDouble() + 1e-6 < gameWaitUntil_) return;
        // The next game wait counts from the planned end of this one, not from the later time of
        // the frame that noticed it.
        gameTimeline_ = gameWaitUntil_;
        gameWaitUntil_ = -1;
    }
    if (untilCommand_) {
        if (!UntilHolds(commands_[*untilCommand_])) return;
        untilCommand_.reset();
        gameTimeline_ = -1;
    }
    while (next_ < commands_.size()) {
        // next_ moves on before the command runs, so a command that returns to wait is not started
        // again by the next call.
        const ScriptCommand& c = commands_[next_++];
        if (c.verb == "wait") {
            waitUntil_ = realNow + c.seconds;
            return;
        }
        if (c.verb == "waitgame") {
            // With frames of 0.1 s, two "waitgame 0.05" from time 0 aim at 0.05 and 0.10, and both
            // are over in the frame at 0.1. Counting the second from the frame's own time would
            // aim at 0.15 and cost another frame.
            gameWaitUntil_ = (gameTimeline_ >= 0 ? gameTimeline_ : Time::timeAsDouble()) + c.seconds;
            // A wait the timeline has already passed costs no frame.
            if (Time::timeAsDouble() + 1e-6 < gameWaitUntil_) return;
            gameTimeline_ = gameWaitUntil_;
            gameWaitUntil_ = -1;
            continue;
        }
        if (c.verb == "until") {
            if (UntilHolds(c)) continue;
            // next_ is already past this command, hence the step back; later calls test it again
            // through this index.
            untilCommand_ = next_ - 1;
            gameTimeline_ = -1;
            return;
        }
        if (c.verb == "click" || c.verb == "hold") {
            Button* b = FindButton(c.path);
            // The button is pressed only if it exists, accepts presses and is not covered, so a
            // script cannot do what a player's finger could not.
            if (!b) {
                Fail(c, "no active button there");
            } else if (!b->CanBePressed()) {
                Fail(c, "the button cannot be pressed now");
            } else if (const std::string cover = CoveredBy(*b); !cover.empty()) {
                Fail(c, "a touch there lands on '" + cover + "'");
            } else if (c.verb == "click") {
                b->Click();
            } else {
                // Holding a held button again moves its release; it is not pressed twice.
                std::erase_if(holds_, [&c](const Hold& h) { return h.path == c.path; });
                b->PointerDown();
                // A hold of 0.5 s begun at 2.0 ends in the first call at 2.5 or later. Even a hold
                // of 0 s lasts until the next call, and Finished stays false until the release.
                holds_.push_back({c.path, realNow + c.seconds});
            }
        } else if (c.verb == "key") {
            Input::PressKey(Input::KeyFromName(c.path));
            keysToRelease_.push_back(c.path);
            return;  // the tap is seen by the next frame
        } else if (c.verb == "keydown") {
            // Unlike key, this neither returns nor schedules a release: the commands after it run
            // in the same call, and the key stays down until a keyup.
            Input::PressKey(Input::KeyFromName(c.path));
        } else if (c.verb == "keyup") {
            Input::ReleaseKey(Input::KeyFromName(c.path));
        } else if (c.verb == "expect") {
            GameObject* go = GameObject::Find(c.path);
            Text* t = go ? go->GetComponent<Text>() : nullptr;
            // The match is a case-sensitive substring search: "12" is found in "Lap 12/20".
            if (!t)
                Fail(c, "no active text there");
            else if (t->text.find(c.text) == std::string::npos)
                Fail(c, "expected '" + c.text + "', found '" + t->text + "'");
        } else if (c.verb == "screenshot") {
            // This reason stands when no screenshot function is set; one that is set can replace
            // it with its own.
            std::string error = "screenshots need a window (run without --headless)";
            if (!screenshot || !screenshot(c.path, error)) Fail(c, error);
        }
    }
}

}  // namespace Engine
