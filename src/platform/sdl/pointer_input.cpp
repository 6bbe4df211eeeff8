/*
 * Merges mouse and fingers into one press at a time. Two flags, mouseDown_ and fingerDown_, are
 * shared by the branches of Handle and decide who owns the press: while one is set the other
 * device cannot start its own, and drags and lifts pass only for the owner. Handle answers true
 * also for pointer events it drops, so true does not mean that the touch layer was called. Key
 * presses go separately through ToGameKey, which keeps no state between calls.
 */
#include "platform/sdl/pointer_input.h"

#include <SDL.h>

#include "platform/touch.h"

namespace platform {

void PointerInput::ConfigureHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

bool PointerInput::Handle(const SDL_Event& e, const WindowView& view, Touch& touch) {
    // Finger positions come normalised to the window.
    auto fingerWorld = [&](float x, float y) {
        // Scaling to window pixels first lets fingers share ToWorld with the mouse: x = 0.25 in a
        // window 800 wide gives 200.
        return view.ToWorld(x * float(view.windowWidth), y * float(view.windowHeight));
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                fingerDown_) {
                return true;
            }
            mouseDown_ = true;
            touch.PointerDown(view.ToWorld(float(e.button.x), float(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            // A drag goes on only after an accepted press. With a finger down the mouse may not
            // even hover, or its position would mix into the finger's press.
            if (mouseDown_) {
                touch.PointerMove(view.ToWorld(float(e.motion.x), float(e.motion.y)));
            } else if (!fingerDown_) {
                touch.PointerHover(view.ToWorld(float(e.motion.x), float(e.motion.y)));
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            // A press dropped because a finger was down left mouseDown_ false, so its release is
            // dropped here too and no PointerUp comes without its PointerDown.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_) {
                return true;
            }
            mouseDown_ = false;
            touch.PointerUp(view.ToWorld(float(e.button.x), float(e.button.y)));
            return true;
        case SDL_MOUSEWHEEL: {
            // Lines of a wheel or a trackpad's finer steps; the sign as the user set it.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            touch.Scroll(view.ToWorld(float(x), float(y)), e.wheel.preciseX * flip,
                         e.wheel.preciseY * flip);
            return true;
        }
        case SDL_FINGERDOWN:
            // The first finger's id is kept in finger_; later fingers fail this test, and their
            // moves and lifts fail the id test below.
            if (fingerDown_ || mouseDown_) return true;
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            touch.PointerDown(fingerWorld(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                touch.PointerMove(fingerWorld(e.tfinger.x, e.tfinger.y));
            }
            return true;
        case SDL_FINGERUP:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) return true;
            fingerDown_ = false;
            touch.PointerUp(fingerWorld(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_LEAVE) return false;
            // No position at all: the mouse has left the window, so nothing is under it.
            touch.PointerHover(std::nullopt);
            return true;
        default:
            return false;
    }
}

std::optional<GameKey> PointerInput::ToGameKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN) return std::nullopt;
    const SDL_Keycode key = e.key.keysym.sym;
    const Uint16 mod = e.key.keysym.mod;
    // Held arrows and Tab walk on, as they do in any list; other keys act once a press.
    if (key == SDLK_LEFT) return GameKey::Left;
    if (key == SDLK_RIGHT) return GameKey::Right;
    if (key == SDLK_TAB) return (mod & KMOD_SHIFT) ? GameKey::BackTab : GameKey::Tab;
    if (e.key.repeat) return std::nullopt;
    // Letters with Ctrl or Alt belong to the system (and Ctrl+Z is undo anyway).
    const bool plain = (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back key
            return GameKey::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return (mod & KMOD_ALT) ? GameKey::FullScreen : GameKey::Enter;
        case SDLK_F11:
            return GameKey::FullScreen;
        case SDLK_SPACE:
            return GameKey::Space;
        case SDLK_z:
            // Tests Ctrl directly, since `plain` is false whenever Ctrl is held; Z alone does
            // nothing.
            if (mod & KMOD_CTRL) return GameKey::Undo;
            return std::nullopt;
        case SDLK_d:
            return plain ? std::optional(GameKey::Draw) : std::nullopt;
        case SDLK_u:
            return plain ? std::optional(GameKey::Undo) : std::nullopt;
        case SDLK_r:
            return plain ? std::optional(GameKey::Reject) : std::nullopt;
        case SDLK_s:
            return plain ? std::optional(GameKey::Sort) : std::nullopt;
        case SDLK_h:
            return plain ? std::optional(GameKey::Hint) : std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace platform
