#include <cstdio>
#include <cstring>

// The online services; until they are built the program only describes itself.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("quorvel-server %s\n", QUORVEL_VERSION);
      return 0;
    }
  }
  std::printf(
      "usage: quorvel-server --port P --data-dir DIR [--host 127.0.0.1] [--settings FILE]\n"
      "  --help       show this text\n"
      "  --version    show the version\n");
  return 0;
}
