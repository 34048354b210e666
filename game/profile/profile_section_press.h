#pragma once

namespace qv {
class Entity;
class Game;
}  // namespace qv

namespace qv::game {

// Whether the pointer went down this frame inside the entity's box in the room, with no pop-up
// open: how the picture, the avatar choices and the statistics button take a press.
bool ProfileSection_pressed(const qv::Entity& entity);
// The same, for the buttons that also wait while the picture is away from home (its fade factor
// 0.5 or less, the avatar choice open): nickname, help, social page, contact, settings.
bool ProfileSection_pressedAtHome(const qv::Entity& entity);
// Whether the picture is away from home; false when there is none.
bool ProfileSection_pictureAway(qv::Game& game);

}  // namespace qv::game
