// The gamepad through SDL2's game-controller API. SDL is started on the first question and
// shut down with the object; only the game-controller subsystem is used (no window, no
// audio), and SDL's signal handlers are left out so the station keeps its own.
#include <SDL.h>

#include "window/panels/gamepad.h"

namespace tolle::panels {

namespace {

class SdlGamepad : public Gamepad {
 public:
  ~SdlGamepad() override {
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  bool Present() override {
    if (!Start()) return false;
    SDL_GameControllerUpdate();
    if (controller_ != nullptr && SDL_GameControllerGetAttached(controller_) == SDL_FALSE) {
      SDL_GameControllerClose(controller_);
      controller_ = nullptr;
    }
    if (controller_ == nullptr) {
      for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE) controller_ = SDL_GameControllerOpen(i);
      }
    }
    return controller_ != nullptr;
  }

  std::optional<station::GamepadState> Read() override {
    if (!Present()) return std::nullopt;
    const auto button = [this](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(controller_, b) != 0;
    };
    station::GamepadState pad;
    pad.leftX = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX);
    pad.leftY = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY);
    pad.dpadUp = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    pad.dpadDown = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad.dpadLeft = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad.dpadRight = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    pad.buttons = {button(SDL_CONTROLLER_BUTTON_A), button(SDL_CONTROLLER_BUTTON_B),
                   button(SDL_CONTROLLER_BUTTON_X), button(SDL_CONTROLLER_BUTTON_Y)};
    return pad;
  }

 private:
  bool Start() {
    if (started_) return true;
    if (failed_) return false;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    failed_ = !started_;
    return started_;
  }

  SDL_GameController* controller_ = nullptr;
  bool started_ = false;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<Gamepad> MakeSdlGamepad() {
  return std::make_unique<SdlGamepad>();
}

}  // namespace tolle::panels
