#pragma once

// The art kit's pictures the table draws, by name.
namespace qv::game::table_pictures {

inline constexpr const char* kTileBody = "Spr_tile_body";
inline constexpr const char* kTileFace = "Spr_tile_face";
inline constexpr const char* kTileWhite = "Spr_tile_white";
inline constexpr const char* kTilePips = "Spr_tile_pips_black";
// A soft gold halo drawn under a tile (lying along x) and under one half of it.
inline constexpr const char* kTileGlow = "Spr_tile_glow";
inline constexpr const char* kTileHalfGlow = "Spr_tile_half_glow";
inline constexpr const char* kStartMarker = "Spr_start_marker";
inline constexpr const char* kBoneyard = "Spr_boneyard";
inline constexpr const char* kBone = "Spr_boneyard_bone";
inline constexpr const char* kRing = "Spr_ring";
inline constexpr const char* kSignPass = "Spr_sign_pass";
inline constexpr const char* kLetteringPass = "Spr_lettering_pass";
inline constexpr const char* kSignPlusOne = "Spr_sign_plusOne";
inline constexpr const char* kSignMinusOne = "Spr_sign_minusOne";
inline constexpr const char* kSignFives = "Spr_sign_fives";
inline constexpr const char* kSignYourTurn = "Spr_sign_yourTurn";
inline constexpr const char* kSignBlockedGame = "Spr_sign_blockedGame";
inline constexpr const char* kRules = "Spr_rules";
// Frame = rules + 3 x language.
inline constexpr const char* kLetteringRules = "Spr_lettering_rules";

}  // namespace qv::game::table_pictures
