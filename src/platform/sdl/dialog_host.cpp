// Shows a DialogState with Dear ImGui in a small SDL window of its own and turns
// clicks into the same command messages the procedure handles in tests.
#include <SDL.h>
#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <GL/gl.h>

#include <cstdio>

#include "platform/dialog.h"
#include "platform/video.h"

namespace {
// Dialog units to pixels for an 8-point dialog font (base units 6 x 13 pixels).
float px_x(int units) { return units * 1.5f; }
float px_y(int units) { return units * 1.625f; }

void send_command(DialogState& state, DialogProc proc, int id, unsigned notification) {
  // The click or selection change reaches the procedure as a command message, the control id and
  // notification packed by dlg::make_command.
  proc(state, dlg::kCommand, dlg::make_command(id, notification), 0);
}

void draw_combo(DialogState& state, DialogProc proc, const DialogControl& c) {
  const auto& items = state.items(c.id);
  const int selected = state.get_selection(c.id);
  // With nothing selected (-1) the closed combo shows an empty preview.
  const char* preview = selected >= 0 ? items[selected].c_str() : "";
  ImGui::SetNextItemWidth(px_x(c.width));
  if (!ImGui::BeginCombo("##combo", preview)) return;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    // Picking the item already selected sends nothing, so the procedure hears only real changes.
    if (ImGui::Selectable(items[i].c_str(), i == selected) && i != selected) {
      state.set_selection(c.id, i);
      send_command(state, proc, c.id, dlg::kSelChange);
    }
  }
  ImGui::EndCombo();
}

void draw_control(DialogState& state, DialogProc proc, const DialogControl& c) {
  ImGui::SetCursorPos(ImVec2(px_x(c.x), px_y(c.y)));
  // A control with a negative id gets one from its position, so ImGui's ids stay distinct: x 10, y
  // 20 gives 20010.
  ImGui::PushID(c.id >= 0 ? c.id : c.y * 1000 + c.x);
  switch (c.kind) {
    case ControlKind::kDefaultButton:
    case ControlKind::kButton:
      if (ImGui::Button(c.text, ImVec2(px_x(c.width), px_y(c.height))))
        send_command(state, proc, c.id, dlg::kClicked);
      break;
    case ControlKind::kLabel: ImGui::TextUnformatted(c.text); break;
    case ControlKind::kComboBox: draw_combo(state, proc, c); break;
    case ControlKind::kCheckBox: {
      bool checked = state.get_check(c.id) != 0;
      if (ImGui::Checkbox(c.text, &checked)) {
        // The state changes before the command, so the procedure reads the new check.
        state.set_check(c.id, checked ? 1 : 0);
        send_command(state, proc, c.id, dlg::kClicked);
      }
      break;
    }
  }
  ImGui::PopID();
}

void handle_event(const SDL_Event& e, DialogState& state, DialogProc proc) {
  // ImGui sees every event first, so its widgets get the keys and mouse.
  ImGui_ImplSDL2_ProcessEvent(&e);
  const bool closed =
      e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
  // Closing the window or pressing Escape acts as the Cancel button. Enter acts as OK only while
  // no popup, such as an open combo list, is showing.
  if (closed || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) {
    send_command(state, proc, dlg::kIdCancel, dlg::kClicked);
  } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_RETURN &&
             !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup)) {
    send_command(state, proc, dlg::kIdOk, dlg::kClicked);
  }
}

void draw_frame(SDL_Window* window, DialogState& state, DialogProc proc) {
  ImGui_ImplOpenGL2_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  // One borderless ImGui window fills the SDL window, so control positions are window pixels.
  ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
  ImGui::Begin("##dialog", nullptr, flags);
  const DialogTemplate& t = state.dialog_template();
  // Drawing stops once a command ends the dialog, so no later control acts on a finished state.
  for (int i = 0; i < t.control_count && !state.ended(); ++i) draw_control(state, proc, t.controls[i]);
  ImGui::End();
  ImGui::Render();
  int w = 0, h = 0;
  // The drawable size, not the window size, sets the viewport, as the two can differ on
  // high-density displays.
  SDL_GL_GetDrawableSize(window, &w, &h);
  glViewport(0, 0, w, h);
  glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
  SDL_GL_SwapWindow(window);
}
}  // namespace

int run_dialog(const DialogTemplate& t, DialogProc proc) {
  SDL_Window* window = SDL_CreateWindow(t.caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        static_cast<int>(px_x(t.width)), static_cast<int>(px_y(t.height)),
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  // The context is tried only when the window exists; either failure takes the branch below.
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    char text[256];
    std::snprintf(text, sizeof text, "cannot show the setup dialog: %s", SDL_GetError());
    platform_set_error(text);
    if (window != nullptr) SDL_DestroyWindow(window);
    return -1;
  }
  SDL_GL_SetSwapInterval(1);  // a dialog has no reason to spin
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // No ini file is read or written, so the layout stays as the template gives it.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsLight();
  ImGui_ImplSDL2_InitForOpenGL(window, context);
  ImGui_ImplOpenGL2_Init();

  DialogState state(t);
  // The procedure sets up its controls before the first frame is drawn.
  proc(state, dlg::kInitDialog, 0, 0);
  while (!state.ended()) {
    SDL_Event e;
    while (!state.ended() && SDL_PollEvent(&e)) handle_event(e, state, proc);
    if (!state.ended()) draw_frame(window, state, proc);
    SDL_Delay(5);
  }

  // Teardown runs in the reverse order of set-up.
  ImGui_ImplOpenGL2_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  // Nothing typed or clicked in the dialog may reach the demo's window.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  return state.result();
}
