#pragma once

#include <string>

namespace qv {

// The system clipboard when a window exists; otherwise (headless) one kept in memory.
class Clipboard {
 public:
  explicit Clipboard(bool useSystem) : useSystem_(useSystem) {}
  bool hasText() const;
  std::string text() const;
  void setText(const std::string& text);

 private:
  bool useSystem_;
  std::string local_;
};

}  // namespace qv
