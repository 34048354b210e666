/*
 * Translates SDL events into Input calls and returns what concerns the window itself. apply()
 * switches on the event type: window events go to applyWindowEvent(), keys pass through
 * gameKeyCode(), and pointer, text and drop events feed the input directly. finger_ is the only
 * state kept between calls, so one translator must see the events in the order they arrive.
 */
#include "engine/gfx/window_events.h"

#include "engine/base/input.h"

namespace qv {

// gameKeyCode() passes these codes on unchanged, so a constant that differed from SDL's would
// never match its key; the build stops instead.
static_assert(keys::Backspace == SDLK_BACKSPACE && keys::Tab == SDLK_TAB &&
              keys::Enter == SDLK_RETURN && keys::Escape == SDLK_ESCAPE &&
              keys::Space == SDLK_SPACE && keys::Delete == SDLK_DELETE);
static_assert(keys::Left == SDLK_LEFT && keys::Right == SDLK_RIGHT && keys::Up == SDLK_UP &&
              keys::Down == SDLK_DOWN);

int gameKeyCode(SDL_Keycode sym) {
  // A phone's back key means what Escape means on a desktop.
  if (sym == SDLK_AC_BACK) return keys::Escape;
  if (sym == SDLK_KP_ENTER) return keys::Enter;
  // SDL numbers keypad 1 to 9 in a row and puts 0 after 9, hence its own line. SDLK_KP_7 gives '1'
  // + 6, which is '7'.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return '1' + (sym - SDLK_KP_1);
  if (sym == SDLK_KP_0) return '0';
  return sym;
}

namespace {

WindowChange applyWindowEvent(const SDL_WindowEvent& event) {
  WindowChange change;
  if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    change.resized = true;
    change.width = event.data1;
    change.height = event.data2;
  } else if (event.event == SDL_WINDOWEVENT_CLOSE) {
    change.quit = true;
  }
  return change;
}

}  // namespace

WindowChange WindowEventTranslator::apply(const SDL_Event& event, int windowWidth,
                                          int windowHeight, Input& input) {
  switch (event.type) {
    case SDL_QUIT:
      return {.quit = true};
    case SDL_WINDOWEVENT:
      return applyWindowEvent(event.window);
    // Mouse events that SDL makes up from touches are skipped: the finger events carry them.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        input.feedPointerDown(event.button.x, event.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        input.feedPointerUp(event.button.x, event.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        input.feedPointerMove(event.motion.x, event.motion.y);
      break;
    case SDL_FINGERDOWN:
      // Further fingers are ignored until this one lifts. One that is still down then does not
      // take over, as only a new touch sets finger_.
      if (!finger_) {
        finger_ = event.tfinger.fingerId;
        input.feedPointerDown(event.tfinger.x * windowWidth, event.tfinger.y * windowHeight, PointerSource::Touch);
      }
      break;
    case SDL_FINGERMOTION:
      if (finger_ == event.tfinger.fingerId)
        input.feedPointerMove(event.tfinger.x * windowWidth, event.tfinger.y * windowHeight, PointerSource::Touch);
      break;
    case SDL_FINGERUP:
      if (finger_ == event.tfinger.fingerId) {
        finger_.reset();
        input.feedPointerUp(event.tfinger.x * windowWidth, event.tfinger.y * windowHeight, PointerSource::Touch);
      }
      break;
    case SDL_KEYDOWN:
      // Repeats return here too, with the flag false, so F11 never reaches the input.
      if (event.key.keysym.sym == SDLK_F11) return {.toggleFullscreen = event.key.repeat == 0};
      input.feedKey(gameKeyCode(event.key.keysym.sym));
      break;
    case SDL_TEXTINPUT:
      input.feedText(event.text.text);
      break;
    case SDL_DROPFILE:
      if (event.drop.file != nullptr) {
        // The name is freed right after this call, so an event must pass through apply() only
        // once.
        input.feedDroppedFile(event.drop.file);
        SDL_free(event.drop.file);
      }
      break;
    default:
      break;
  }
  return {};
}

}  // namespace qv
