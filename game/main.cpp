#include <cstdio>

int main() {
  std::printf("quorvel %s\n", QUORVEL_VERSION);
  return 0;
}
