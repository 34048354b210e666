#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv::server::testing {

// Writes a small database in the MaxMind DB format (version 2.0) that maps networks to
// {"country": {"iso_code": CODE}} records, so tests of the country lookup bring their own file.
// The file holds an IPv6 search tree of 24-bit records, IPv4 networks sitting at ::a.b.c.d where
// readers look them up; then the 16-byte separator, the data section, and the metadata map after
// its marker.
//
//   MmdbWriter w;
//   w.add("81.2.69.0/24", "GB");
//   w.add("2001:db8::/32", "SE");
//   w.writeTo(dir / "country.mmdb");
class MmdbWriter {
 public:
  // `network` is "address/prefix" (IPv4 or IPv6). Networks added later win where they overlap.
  void add(std::string_view network, std::string isoCode);

  std::string bytes() const;
  void writeTo(const std::filesystem::path& file) const;

 private:
  struct Network {
    std::vector<bool> bits;  // the prefix in the 128-bit tree
    std::string isoCode;
  };
  std::vector<Network> networks_;
};

}  // namespace qv::server::testing
