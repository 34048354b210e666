/*
 * Checks the connection caps by filling them slot by slot and looking at the next answer, and the
 * client keys by comparing text. No sockets are involved, so the caps are fed plain strings such
 * as "a" as keys. The figures sit right at the limits, where an off-by-one in a comparison would
 * change the result.
 */
#include "server/http/connection_caps.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qv::server {
namespace {

using Admission = ConnectionCaps::Admission;

// `open` is replayed through admit in order, so it has to be a state the caps themselves allow.
// That is why the case with a full server needs both "b" and "c": one newcomer can take only 8 of
// the 10 reserved slots.
struct AdmissionCase {
  const char* name;
  std::size_t perAddress, total, reserve;
  std::vector<std::pair<std::string, std::size_t>> open;  // connections held before
  std::string key;
  Admission expected;
};

TEST(ConnectionCaps, AdmitsByAddressAndReserve) {
  const AdmissionCase cases[] = {
      {"under every cap", 4, 100, 10, {{"a", 3}}, "a", Admission::Admitted},
      {"address at its cap", 4, 100, 10, {{"a", 4}}, "a", Admission::AddressFull},
      {"another address beside a full one", 4, 100, 10, {{"a", 4}}, "b", Admission::Admitted},
      {"a newcomer into the reserve", 1000, 100, 10, {{"a", 90}}, "b", Admission::Admitted},
      {"the filler kept out of the reserve", 1000, 100, 10, {{"a", 90}}, "a",
       Admission::ServerFull},
      {"a holder of few into the reserve", 1000, 100, 10, {{"a", 83}, {"b", 7}}, "b",
       Admission::Admitted},
      {"a holder of eight kept out of the reserve", 1000, 100, 10, {{"a", 82}, {"b", 8}}, "b",
       Admission::ServerFull},
      {"nothing past the total", 1000, 100, 10, {{"a", 90}, {"b", 5}, {"c", 5}}, "d",
       Admission::ServerFull},
  };
  for (const auto& c : cases) {
    ConnectionCaps caps(c.perAddress, c.total, c.reserve);
    for (const auto& [key, count] : c.open) {
      for (std::size_t i = 0; i < count; ++i) {
        // Stops the test when the setup is refused, since the final check would then start from
        // the wrong state.
        ASSERT_EQ(caps.admit(key), Admission::Admitted) << c.name;
      }
    }
    EXPECT_EQ(caps.admit(c.key), c.expected) << c.name;
  }
}

// "a" holds two slots before the last three releases, so the third is a stray one, as is that of
// the unknown key. The counts are unsigned: below zero, open_ would wrap to a huge number and
// admit would answer ServerFull from then on.
TEST(ConnectionCaps, ReleasedSlotsComeBackAndStrayReleasesChangeNothing) {
  ConnectionCaps caps(2, 100, 10);
  ASSERT_EQ(caps.admit("a"), Admission::Admitted);
  ASSERT_EQ(caps.admit("a"), Admission::Admitted);
  ASSERT_EQ(caps.admit("a"), Admission::AddressFull);
  caps.release("a");
  EXPECT_EQ(caps.open(), 1u);
  EXPECT_EQ(caps.admit("a"), Admission::Admitted);
  caps.release("never admitted");
  caps.release("a");
  caps.release("a");
  caps.release("a");
  EXPECT_EQ(caps.open(), 0u);
  EXPECT_EQ(caps.admit("a"), Admission::Admitted);
  EXPECT_EQ(caps.admit("a"), Admission::Admitted);
  EXPECT_EQ(caps.admit("a"), Admission::AddressFull) << "the count must not have gone below zero";
}

// A limit of 40 takes the halving branch of forDescriptorLimit, the others the subtracting one.
TEST(ConnectionCaps, DescriptorLimitLeavesRoomForTheRestOfTheProcess) {
  for (const std::size_t limit : {std::size_t{40}, std::size_t{256}, std::size_t{1024},
                                  std::size_t{20000}, std::size_t{1} << 20}) {
    const auto caps = ConnectionCaps::forDescriptorLimit(256, limit);
    // Exact at 256: 32 are kept, the total is 224, and the sum is 256.
    EXPECT_LE(caps.total() + std::min<std::size_t>(32, limit / 2), limit) << limit;
    EXPECT_GT(caps.reserve(), 0u) << limit;
    // A reserve as large as the total would hold every client to eight connections from the start.
    EXPECT_LT(caps.reserve(), caps.total()) << limit;
  }
}

// The two addresses in 2001:db8:1:2 must share a key, while 2001:db8:1:3 differs in the fourth
// group and must not.
TEST(ConnectionKey, CountsAnIpv6HostByItsNetwork) {
  const std::pair<const char*, const char*> cases[] = {
      {"127.0.0.2", "127.0.0.2"},
      {"::ffff:10.1.2.3", "10.1.2.3"},
      {"2001:db8:1:2:aaaa::1", "2001:db8:1:2::/64"},
      {"2001:db8:1:2:bbbb:cccc:dddd:9", "2001:db8:1:2::/64"},
      {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
      {"::1", "::/64"},
  };
  for (const auto& [address, key] : cases) {
    EXPECT_EQ(connectionKey(boost::asio::ip::make_address(address)), key) << address;
  }
}

}  // namespace
}  // namespace qv::server
