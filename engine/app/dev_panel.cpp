/*
 * Draws an ImGui panel over the window's frame and shares the window's input with the game.
 * Nothing of ImGui exists until the first draw with the panel shown and a window open; that draw
 * creates the context, starts both backends and installs an event filter. From then on each shown
 * frame runs the contents callback between ImGui's frame start and its render. The frame profile
 * section is meant to be called from within that callback, as it issues ImGui calls that need an
 * open frame. Shutdown undoes the setup and has to run while the window still exists.
 */
#include "engine/app/dev_panel.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>

#include "engine/app/frame_profiler.h"
#include "engine/core/log.h"
#include "engine/render/window.h"

namespace Engine {
namespace {

std::function<void()> contents;
bool visible = false;
// True only while the context, both backends and the event filter are all in place; Shutdown
// relies on it to know there is something to free.
bool ready = false;

// Cheap to call every frame, as it returns at once when already set up. Without a window it fails
// quietly and the next draw tries again.
bool Start() {
    if (ready) return true;
    auto* window = static_cast<SDL_Window*>(Window::NativeWindow());
    if (!window) return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Stops ImGui from saving its window layout to an ini file in the working directory.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, Window::NativeContext()) || !ImGui_ImplOpenGL3_Init("#version 330")) {
        Log::Error("DevPanel: the ImGui backends could not start");
        ImGui::DestroyContext();
        return false;
    }
    // Returning true claims the event for the panel, false leaves it to the game. A hidden panel
    // neither sees nor claims input.
    Window::SetEventFilter([](const void* event) {
        if (!visible) return false;
        const auto* e = static_cast<const SDL_Event*>(event);
        ImGui_ImplSDL2_ProcessEvent(e);
        const ImGuiIO& io = ImGui::GetIO();
        const bool mouse = e->type == SDL_MOUSEMOTION || e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP || e->type == SDL_MOUSEWHEEL;
        const bool keys = e->type == SDL_KEYDOWN || e->type == SDL_KEYUP || e->type == SDL_TEXTINPUT;
        // F1 always reaches the game, so the panel can be closed from a text field.
        if (keys && e->key.keysym.sym == SDLK_F1) return false;
        return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
    });
    ready = true;
    return true;
}

struct Part {
    const char* name;
    // A pointer to the member, so one list of parts drives both the table rows and the graphs.
    double FrameSplit::*ms;
};

constexpr Part kParts[] = {
    {"Update", &FrameSplit::updateMs},
    {"Physics", &FrameSplit::physicsMs},
    {"Submit", &FrameSplit::submitMs},
    {"Present", &FrameSplit::presentMs},
};

struct Plot {
    const FrameProfiler* profile;
    const Part* part;  // null: the whole frame
};

// ImGui has already applied the offset and wrapped the index when it calls this, so the index goes
// straight into the history array.
float PlotValue(void* data, int index) {
    const auto* plot = static_cast<const Plot*>(data);
    const FrameSplit& f = plot->profile->history()[static_cast<size_t>(index)];
    return static_cast<float>(plot->part ? f.*(plot->part->ms) : f.frameMs());
}

}  // namespace

void DevPanel::DrawFrameProfile() {
    if (!ImGui::CollapsingHeader("Frame profile", ImGuiTreeNodeFlags_DefaultOpen)) return;
    const FrameProfiler& profile = FrameProfiler::Window();
    const FrameSplit& now = profile.last();
    const FrameSplit& second = profile.second();
    if (ImGui::BeginTable("Frame parts", 3, ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableSetupColumn("ms", ImGuiTableColumnFlags_WidthFixed, 90);
        ImGui::TableSetupColumn("this frame", ImGuiTableColumnFlags_WidthFixed, 90);
        ImGui::TableSetupColumn("last second", ImGuiTableColumnFlags_WidthFixed, 90);
        ImGui::TableHeadersRow();
        auto row = [](const char* name, double a, double b) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(name);
            ImGui::TableNextColumn();
            ImGui::Text("%.2f", a);
            ImGui::TableNextColumn();
            ImGui::Text("%.2f", b);
        };
        for (const Part& part : kParts) row(part.name, now.*part.ms, second.*part.ms);
        row("Frame", now.frameMs(), second.frameMs());
        ImGui::EndTable();
    }
    // Until the first second of frames is complete the averages are 0, and the guard shows 0 fps
    // instead of dividing by it.
    ImGui::Text("%.1f fps   %d draws   %d triangles", second.frameMs() > 0.0 ? 1000.0 / second.frameMs() : 0.0,
                second.drawCalls, second.triangles);
    const int count = profile.historySize();
    if (count == 0) return;
    // Until the ring is full the oldest frame sits in slot 0. After 121 frames slot 0 has been
    // overwritten and the oldest is in slot 1.
    const int offset = count < FrameProfiler::kHistory ? 0 : profile.historyStart();
    // The floor of 1 ms keeps the scale from shrinking to nothing when frames are very short.
    float top = 1.0f;
    for (int i = 0; i < count; ++i) top = std::max(top, static_cast<float>(profile.history()[static_cast<size_t>(i)].frameMs()));
    // One scale for every graph, so the parts compare at a glance.
    Plot frame{&profile, nullptr};
    ImGui::PlotLines("Frame", PlotValue, &frame, count, offset, nullptr, 0.0f, top, {300, 60});
    for (const Part& part : kParts) {
        Plot plot{&profile, &part};
        ImGui::PlotLines(part.name, PlotValue, &plot, count, offset, nullptr, 0.0f, top, {300, 28});
    }
}

void DevPanel::SetContents(std::function<void()> draw) { contents = std::move(draw); }

// Hiding always works; showing needs an open window.
void DevPanel::Toggle() { visible = !visible && Window::IsOpen(); }

bool DevPanel::Visible() { return visible; }

void DevPanel::Draw() {
    // Visibility is tested first, so a run that never opens the panel never sets ImGui up.
    if (!visible || !Start()) return;
    // The backends go first because ImGui::NewFrame reads the display size and frame time that the
    // SDL one supplies.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (contents) contents();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevPanel::Shutdown() {
    if (!ready) return;
    // The filter goes first since it calls into ImGui, and the backends go before the context they
    // keep their state in. The contents callback is kept, so the panel can start again later.
    Window::SetEventFilter(nullptr);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready = false;
    visible = false;
}

}  // namespace Engine
