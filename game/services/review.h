#pragma once

namespace qv::game {

// Its existence means the store's review prompt has been asked for; it holds "used".
inline constexpr const char* kReviewFile = "file_review.txt";

// Asks the store for its review prompt once in the program's life (no prompt where the system
// has none; the marker is written on every system).
void Review();

}  // namespace qv::game
