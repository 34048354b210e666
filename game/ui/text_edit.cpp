/*
 * Edits entry text by whole UTF-8 characters where one may take several bytes, and by single bytes
 * where ASCII is enough.
 */
#include "game/ui/text_edit.h"

namespace qv::game {
namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void utf8PopBack(std::string& text) {
  if (text.empty()) return;
  // In "aé", bytes 61 C3 A9, the cut backs up from A9 to C3, so both go and "a" remains.
  std::size_t cut = text.size() - 1;
  while (cut > 0 && isContinuation(text[cut])) --cut;
  text.erase(cut);
}

std::string utf8LastChars(std::string_view text, std::size_t count) {
  std::size_t start = text.size();
  for (std::size_t seen = 0; start > 0 && seen < count; ++seen) {
    --start;
    while (start > 0 && isContinuation(text[start])) --start;
  }
  return std::string(text.substr(start));
}

std::string asciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

void eraseFirst(std::string& text, char c) {
  auto at = text.find(c);
  if (at != std::string::npos) text.erase(at, 1);
}

}  // namespace qv::game
