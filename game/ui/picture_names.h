#pragma once

// The names under which the art kit registers the pictures the toolkit draws. Every kind
// looks its pictures up by these names and draws a plain shape when one is missing.
namespace qv::game::pictures {

inline constexpr const char* kPopupPanel = "spr_popup_panel";
inline constexpr const char* kButtonOk = "spr_button_ok";
inline constexpr const char* kButtonNo = "spr_button_no";
inline constexpr const char* kButtonPaste = "spr_button_paste";
inline constexpr const char* kWaitSign = "spr_wait";
// Three frames: 0 English, 1 Spanish, 2 Russian.
inline constexpr const char* kWaitLettering = "spr_lettering_wait";
inline constexpr const char* kTextField = "spr_textfield";
// Frame 0 sound off, frame 1 sound on.
inline constexpr const char* kSoundSwitch = "spr_sound";
inline constexpr const char* kBackground = "spr_background";
inline constexpr const char* kTileBody = "spr_tile_body";
inline constexpr const char* kScrollNext = "spr_scroll_next";
inline constexpr const char* kScrollBack = "spr_scroll_back";
inline constexpr const char* kScrollKnob = "spr_scroll_knob";
// Country flags: this prefix followed by the lower-case ISO 3166 code ("spr_flag_us").
inline constexpr const char* kFlagPrefix = "spr_flag_";

}  // namespace qv::game::pictures
