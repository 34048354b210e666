/*
 * Turns a Board into its JSON record and back. Reading goes from the outside in: first the object
 * and its keys, then each text, then rules that span several lines, and last the mask of tiles on
 * the board, which the record does not carry and which is worked out from the lines. A problem
 * travels up as an optional text, with nullopt for success, and the first one found ends the
 * reading and becomes the Error of the Result. The checking functions run the same reading and
 * keep only that error.
 */
#include "game/rules/board_json.h"

#include "game/rules/json_text.h"

namespace qv::rules {

namespace {

const char* const kRecordKeys[] = {"0", "L", "R", "U", "D", "S"};

bool isRecordKey(const std::string& key) {
  for (const char* k : kRecordKeys) {
    if (key == k) return true;
  }
  return false;
}

// Appends the pips to `out` one by one, so a bad character in the middle leaves `out` partly
// filled. That does no harm as long as the caller drops the board on a problem, as Board_fromJson
// does.
std::optional<std::string> readLine(const nlohmann::json& value, LineKey key, Line& out) {
  const std::string name = Text_quoted(LineKey_text(key));
  if (!value.is_string()) return "line " + name + " is not a text";
  const auto& text = value.get_ref<const std::string&>();
  if (text.empty()) return "line " + name + " is empty";
  // Tested before the loop so that push_back never goes past the fixed capacity of a Line.
  if (text.size() > static_cast<std::size_t>(Line::kCapacity)) return "line " + name + " is longer than a board can hold";
  for (char c : text) {
    const auto pip = Pip_fromChar(c);
    if (!pip) return "line " + name + " holds " + Text_quoted(std::string(1, c)) + ", which is no pip, so its neighbours form no tile";
    out.push_back(*pip);
  }
  return std::nullopt;
}

std::optional<std::string> readTileValue(const nlohmann::json& value, const char* key, Tile& out) {
  if (!value.is_string()) return std::string("\"") + key + "\" of the board record is not a text";
  const auto& text = value.get_ref<const std::string&>();
  if (auto problem = Tile_textProblem(text)) return std::string("\"") + key + "\" of the board record: " + *problem;
  // The dereference relies on Tile_textProblem having accepted this text just before.
  out = *Tile::fromText(text);
  return std::nullopt;
}

// The lines begin at the centre tile's pips.
std::optional<std::string> checkLineStarts(const Board& b) {
  for (LineKey k : kLineKeys) {
    if (!b.has(k)) continue;
    // With a spinner every line starts at its pip, and lo and hi are equal there. Without one, "L"
    // starts at the smaller pip of the origin and "R" at the larger: origin "35" needs "L" to
    // begin with 3 and "R" with 5.
    const Pip expected = b.spinner ? b.spinner->lo() : (k == LineKey::L ? b.origin.lo() : b.origin.hi());
    // Reading index 0 is allowed because readLine has already refused empty lines.
    if (b.line(k)[0] != expected) {
      return "line " + Text_quoted(LineKey_text(k)) + " does not begin with the centre tile's pip " + std::string(1, Pip_toChar(expected));
    }
  }
  return std::nullopt;
}

// Without a spinner only the first double, just played at the end of "L" or "R", may stand in a line.
std::optional<std::string> checkDoublesWithoutSpinner(const Board& b) {
  if (b.spinner) return std::nullopt;
  if (b.origin.isDouble()) return "the origin " + Text_quoted(b.origin.text()) + " is a double but the record has no spinner \"S\"";
  int doubles = 0;
  for (LineKey k : {LineKey::L, LineKey::R}) {
    const Line& line = b.line(k);
    // Each pair of neighbouring pips is one tile, so two equal neighbours are a double. In "566"
    // the pair at i = 1 is the last one (1 + 2 == 3) and is accepted; in "556" the pair at i = 0
    // is followed by another tile and is refused.
    for (int i = 0; i + 1 < line.size(); ++i) {
      if (line[i] != line[i + 1]) continue;
      if (i + 2 != line.size()) return "line " + Text_quoted(LineKey_text(k)) + " holds a double inside it but the record has no spinner \"S\"";
      ++doubles;
    }
  }
  // Each line can add at most one here, since a double before the end has already returned.
  // "L":"33" together with "R":"55" is refused: the earlier of the two would have become the
  // spinner.
  if (doubles > 1) return "both \"L\" and \"R\" end with a double but the record has no spinner \"S\"";
  return std::nullopt;
}

// Every tile once; the origin lies on the board.
std::optional<std::string> collectTiles(Board& b) {
  // Starting from the centre tile also catches a line that repeats it, such as spinner "44" with
  // "L":"44".
  b.tiles = b.centre().bit();
  for (LineKey k : kLineKeys) {
    if (!b.has(k)) continue;
    const Line& line = b.line(k);
    for (int i = 0; i + 1 < line.size(); ++i) {
      const Tile t = line.tileAt(i);
      if ((b.tiles & t.bit()) != 0) return "tile " + Text_quoted(t.text()) + " lies twice on the board";
      b.tiles |= t.bit();
    }
  }
  // After a re-root the origin is a tile of a line and no longer the centre. With "0":"35",
  // "S":"66" and "L":"653" the pairs 65 and 53 add the tiles 56 and 35, so the origin is found.
  if ((b.tiles & b.origin.bit()) == 0) return "the origin " + Text_quoted(b.origin.text()) + " is not on the board";
  return std::nullopt;
}

// Fills `b` step by step, and later steps lean on earlier ones: the key checks make the lookups
// below valid, and the line checks need lines that are already read. Null and {} return before `b`
// is touched, which leaves the empty board.
std::optional<std::string> readRecord(const nlohmann::json& record, std::optional<Rules> rules, Board& b) {
  if (record.is_null()) return std::nullopt;
  if (!record.is_object()) return "the board record is not an object";
  if (record.empty()) return std::nullopt;
  for (const auto& [key, value] : record.items()) {
    if (!isRecordKey(key)) return "the board record has the unknown key " + Text_quoted(key);
  }
  for (const char* key : {"0", "L", "R"}) {
    if (!record.contains(key)) return std::string("the board record lacks \"") + key + "\"";
  }
  const bool hasSpinner = record.contains("S");
  // "U" and "D" go with "S": all three are present or none is.
  for (const char* key : {"U", "D"}) {
    if (hasSpinner && !record.contains(key)) return std::string("the board record has \"S\" without \"") + key + "\"";
    if (!hasSpinner && record.contains(key)) return std::string("the board record has \"") + key + "\" without \"S\"";
  }
  b.placed = true;
  if (auto problem = readTileValue(record["0"], "0", b.origin)) return problem;
  // The spinner is set before the lines are read, because it decides which lines the board has and
  // which pip they start from.
  if (hasSpinner) {
    Tile spinner;
    if (auto problem = readTileValue(record["S"], "S", spinner)) return problem;
    if (!spinner.isDouble()) return "the spinner \"S\" " + Text_quoted(spinner.text()) + " is not a double";
    b.spinner = spinner;
  }
  for (LineKey k : kLineKeys) {
    if (!b.has(k)) continue;
    // Looking up a missing key in a const json object is undefined behaviour, so this depends on
    // the required keys having been checked above.
    if (auto problem = readLine(record[LineKey_text(k)], k, b.line(k))) return problem;
  }
  if (auto problem = checkLineStarts(b)) return problem;
  if (auto problem = checkDoublesWithoutSpinner(b)) return problem;
  // Without known rules this check is skipped. A line of one pip, such as "U":"4", is only the
  // start at the spinner and holds no tile, so it passes under Draw and Block too.
  if (b.spinner && rules && *rules != Rules::AllFives) {
    for (LineKey k : {LineKey::U, LineKey::D}) {
      if (b.line(k).holdsTile()) return "line " + Text_quoted(LineKey_text(k)) + " holds tiles, but only All Fives plays on \"U\" and \"D\"";
    }
  }
  return collectTiles(b);
}

}  // namespace

// The length is tested first, so both characters exist when they are read. The order test compares
// the digits as characters: "35" and "33" pass, "53" is refused.
std::optional<std::string> Tile_textProblem(std::string_view text) {
  if (text.size() != 2 || !Pip_fromChar(text[0]) || !Pip_fromChar(text[1])) return Text_quoted(text) + " is not a tile";
  if (text[0] > text[1]) return "tile " + Text_quoted(text) + " is not smaller-pip-first";
  return std::nullopt;
}

// The empty board becomes {} and not null. Lines the board lacks are left out rather than written
// as empty texts, which readLine would refuse.
nlohmann::json Board_toJson(const Board& board) {
  nlohmann::json record = nlohmann::json::object();
  if (board.empty()) return record;
  record["0"] = board.origin.text();
  for (LineKey k : kLineKeys) {
    if (board.has(k)) record[LineKey_text(k)] = board.line(k).text();
  }
  if (board.spinner) record["S"] = board.spinner->text();
  return record;
}

std::string Board_toText(const Board& board) { return Json_text(Board_toJson(board)); }

Result<Board> Board_fromJson(const nlohmann::json& record, std::optional<Rules> rules) {
  Board board;
  // The half-filled board is dropped here, so a caller gets either a fully checked board or the
  // error.
  if (auto problem = readRecord(record, rules, board)) return Error{*problem};
  return board;
}

Result<Board> Board_fromText(std::string_view text, std::optional<Rules> rules) {
  auto parsed = Json_parse(text);
  if (!parsed) return Error{parsed.error()};
  return Board_fromJson(parsed.value(), rules);
}

// Passes no rules, so tiles on "U" and "D" are accepted whatever game the record belongs to.
std::optional<std::string> Dominoes_checkRecord(const nlohmann::json& record) {
  auto board = Board_fromJson(record);
  if (!board) return board.error();
  return std::nullopt;
}

std::optional<std::string> Dominoes_checkRecord(std::string_view text) {
  auto board = Board_fromText(text);
  if (!board) return board.error();
  return std::nullopt;
}

}  // namespace qv::rules
