#pragma once

// The names under which the art kit (game/art) registers the pictures the toolkit draws.
// Every kind looks its pictures up by these names and draws a plain shape when one is
// missing. Country flags come from Art_flag.
namespace qv::game::pictures {

inline constexpr const char* kPopupPanel = "Spr_popup_panel";
inline constexpr const char* kButtonOk = "Spr_button_ok";
inline constexpr const char* kButtonNo = "Spr_button_no";
inline constexpr const char* kButtonPaste = "Spr_button_paste";
inline constexpr const char* kWaitSign = "Spr_wait_sign";
// Three frames: 0 English, 1 Spanish, 2 Russian.
inline constexpr const char* kWaitLettering = "Spr_lettering_wait";
inline constexpr const char* kTextField = "Spr_text_field";
// Frame 0 sound off, frame 1 sound on.
inline constexpr const char* kSoundSwitch = "Spr_button_sound";
inline constexpr const char* kBackground = "Spr_background";
inline constexpr const char* kTileBody = "Spr_tile_body";
// Not in the art kit: the scroll controls draw their plain shapes unless a screen registers
// pictures under these names.
inline constexpr const char* kScrollNext = "Spr_scroll_next";
inline constexpr const char* kScrollBack = "Spr_scroll_back";
inline constexpr const char* kScrollKnob = "Spr_scroll_knob";

}  // namespace qv::game::pictures
