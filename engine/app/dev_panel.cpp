#include "engine/app/dev_panel.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/core/log.h"
#include "engine/render/window.h"

namespace Engine {
namespace {

std::function<void()> contents;
bool visible = false;
bool ready = false;

bool Start() {
    if (ready) return true;
    auto* window = static_cast<SDL_Window*>(Window::NativeWindow());
    if (!window) return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, Window::NativeContext()) || !ImGui_ImplOpenGL3_Init("#version 330")) {
        Log::Error("DevPanel: the ImGui backends could not start");
        ImGui::DestroyContext();
        return false;
    }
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

}  // namespace

void DevPanel::SetContents(std::function<void()> draw) { contents = std::move(draw); }

void DevPanel::Toggle() { visible = !visible && Window::IsOpen(); }

bool DevPanel::Visible() { return visible; }

void DevPanel::Draw() {
    if (!visible || !Start()) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (contents) contents();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevPanel::Shutdown() {
    if (!ready) return;
    Window::SetEventFilter(nullptr);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready = false;
    visible = false;
}

}  // namespace Engine
