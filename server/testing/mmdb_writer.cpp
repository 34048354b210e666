/*
 * Builds a country database in memory and writes it out in one go. add() turns each network into a
 * list of bits; bytes() encodes one data record per distinct code, grows a binary tree from the
 * bit lists in the order they were added, and then lays out tree, separator, data and metadata.
 * Tree records point into the data by offset, so the data section is encoded before the tree.
 */
#include "server/testing/mmdb_writer.h"

#include <boost/asio/ip/address.hpp>

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <stdexcept>

namespace qv::server::testing {
namespace {

namespace ip = boost::asio::ip;

// Data section types of the format.
enum Type : int {
  kUtf8 = 2, kMap = 7, kUint16 = 5, kUint32 = 6, kUint64 = 9, kArray = 11,
};

// Sizes below 29 fit in the control byte; 29, 30 and 31 announce one, two or three more size
// bytes, counted from 29, 285 and 65821. A text of 32 bytes gives 0x5D (type 2, size bits 29) and
// then 0x03.
void putControl(std::string& out, int type, std::size_t size) {
  int sizeBits = 0;
  std::string extra;
  if (size < 29) {
    sizeBits = static_cast<int>(size);
  } else if (size < 29 + 256) {
    sizeBits = 29;
    extra.push_back(static_cast<char>(size - 29));
  } else if (size < 285 + 65536) {
    sizeBits = 30;
    const std::size_t rest = size - 285;
    extra.push_back(static_cast<char>(rest >> 8));
    extra.push_back(static_cast<char>(rest & 0xFF));
  } else {
    sizeBits = 31;
    const std::size_t rest = size - 65821;
    extra.push_back(static_cast<char>(rest >> 16));
    extra.push_back(static_cast<char>((rest >> 8) & 0xFF));
    extra.push_back(static_cast<char>(rest & 0xFF));
  }
  if (type <= 7) {
    out.push_back(static_cast<char>((type << 5) | sizeBits));
  } else {
    // The type byte comes before any extra size bytes. A kUint64 value of four bytes gives 0x04
    // 0x02, as 9 - 7 is 2.
    out.push_back(static_cast<char>(sizeBits));  // type 0: extended, the next byte says which
    out.push_back(static_cast<char>(type - 7));
  }
  out += extra;
}

void putText(std::string& out, std::string_view text) {
  putControl(out, kUtf8, text.size());
  out += text;
}

void putUnsigned(std::string& out, int type, std::uint64_t value) {
  std::string bytes;
  // Big-endian without leading zero bytes. Zero takes no bytes at all, so a kUint16 0 is the
  // single control byte 0xA0.
  for (; value != 0; value >>= 8) bytes.insert(bytes.begin(), static_cast<char>(value & 0xFF));
  putControl(out, type, bytes.size());
  out += bytes;
}

std::string countryRecord(std::string_view isoCode) {
  std::string out;
  putControl(out, kMap, 1);
  putText(out, "country");
  putControl(out, kMap, 1);
  putText(out, "iso_code");
  putText(out, isoCode);
  return out;
}

std::string metadata(std::size_t nodeCount) {
  std::string out = "\xAB\xCD\xEFMaxMind.com";
  // A map's size counts key and value pairs, so this number must change with the keys below. The
  // ip_version and record_size values must likewise agree with prefixBits() and put24().
  putControl(out, kMap, 9);
  putText(out, "binary_format_major_version");
  putUnsigned(out, kUint16, 2);
  putText(out, "binary_format_minor_version");
  putUnsigned(out, kUint16, 0);
  putText(out, "build_epoch");
  putUnsigned(out, kUint64, 1767225600);
  putText(out, "database_type");
  putText(out, "Quorvel-Test-Country");
  putText(out, "description");
  putControl(out, kMap, 1);
  putText(out, "en");
  putText(out, "countries of a few test networks");
  putText(out, "ip_version");
  putUnsigned(out, kUint16, 6);
  putText(out, "languages");
  putControl(out, kArray, 1);
  putText(out, "en");
  putText(out, "node_count");
  putUnsigned(out, kUint32, nodeCount);
  putText(out, "record_size");
  putUnsigned(out, kUint16, 24);
  return out;
}

// The search tree while it is built: a record is empty, a node, or a record of the data section.
struct Record {
  enum Kind { Empty, Node, Data } kind = Empty;
  std::size_t index = 0;  // node number or offset in the data section
};
using Node = std::array<Record, 2>;

std::vector<bool> prefixBits(std::string_view network) {
  const auto slash = network.find('/');
  if (slash == std::string_view::npos) throw std::invalid_argument("a network needs a /prefix");
  const ip::address address = ip::make_address(std::string(network.substr(0, slash)));
  const int length = std::stoi(std::string(network.substr(slash + 1)));
  std::array<unsigned char, 16> bytes{};
  int offset = 0;
  if (address.is_v4()) {
    const auto v4 = address.to_v4().to_bytes();
    std::copy(v4.begin(), v4.end(), bytes.begin() + 12);
    offset = 96;
  } else {
    bytes = address.to_v6().to_bytes();
  }
  std::vector<bool> bits;
  // Takes the highest bit of each byte first, which is the order a lookup walks the tree. Address
  // bits past the prefix are ignored.
  for (int i = 0; i < offset + length; ++i) bits.push_back((bytes[i / 8] >> (7 - i % 8)) & 1);
  return bits;
}

void insert(std::vector<Node>& nodes, const std::vector<bool>& bits, Record leaf) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    Record& r = nodes[at][bits[i] ? 1 : 0];
    if (i + 1 == bits.size()) {
      // Replaces whatever was here, including a whole subtree of narrower networks, which is how
      // the later network wins. Nodes cut off this way stay in the vector and in the node count.
      r = leaf;
      return;
    }
    if (r.kind != Record::Node) {
      // A wider network already ends here: its record goes on below, in both halves.
      const Record wider = r;
      nodes.push_back({wider, wider});
      // Indexed afresh because push_back may have moved the nodes, leaving r dangling.
      nodes[at][bits[i] ? 1 : 0] = {Record::Node, nodes.size() - 1};
    }
    at = nodes[at][bits[i] ? 1 : 0].index;
  }
}

void put24(std::string& out, std::size_t value) {
  out.push_back(static_cast<char>((value >> 16) & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}

}  // namespace

void MmdbWriter::add(std::string_view network, std::string isoCode) {
  networks_.push_back({prefixBits(network), std::move(isoCode)});
}

std::string MmdbWriter::bytes() const {
  std::string data;
  std::map<std::string, std::size_t> offsets;
  for (const Network& n : networks_) {
    // A code seen before keeps its first offset and adds no data. A two-letter code takes 22
    // bytes, so a second one starts at offset 22.
    if (offsets.emplace(n.isoCode, data.size()).second) data += countryRecord(n.isoCode);
  }
  // The root exists even when no network was added.
  std::vector<Node> nodes(1);
  for (const Network& n : networks_) {
    insert(nodes, n.bits, {Record::Data, offsets.at(n.isoCode)});
  }
  const std::size_t count = nodes.size();
  std::string out;
  for (const Node& node : nodes) {
    for (const Record& r : node) {
      switch (r.kind) {
        // A value equal to the node count means not found, a smaller one is a node, and a larger
        // one points to data. The 16 steps over the separator: with 120 nodes, offset 22 is
        // written as 158.
        case Record::Empty: put24(out, count); break;
        case Record::Node: put24(out, r.index); break;
        case Record::Data: put24(out, count + 16 + r.index); break;
      }
    }
  }
  out += std::string(16, '\0');
  out += data;
  out += metadata(count);
  return out;
}

void MmdbWriter::writeTo(const std::filesystem::path& file) const {
  std::ofstream(file, std::ios::binary) << bytes();
}

}  // namespace qv::server::testing
