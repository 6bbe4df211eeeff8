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
            if (mouseDown_) {
                touch.PointerMove(view.ToWorld(float(e.motion.x), float(e.motion.y)));
            } else if (!fingerDown_) {
                touch.PointerHover(view.ToWorld(float(e.motion.x), float(e.motion.y)));
            }
            return true;
        case SDL_MOUSEBUTTONUP:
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
            touch.PointerHover(std::nullopt);
            return true;
        default:
            return false;
    }
}

std::optional<GameKey> PointerInput::ToGameKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return std::nullopt;
    if (e.key.keysym.mod & KMOD_CTRL) {
        if (e.key.keysym.sym == SDLK_a) return GameKey::SelectAll;
        if (e.key.keysym.sym == SDLK_v) return GameKey::Paste;
        return std::nullopt;
    }
    switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back key
            return GameKey::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return GameKey::Enter;
        case SDLK_SPACE:
            return GameKey::Space;
        default:
            return std::nullopt;
    }
}

}  // namespace platform
