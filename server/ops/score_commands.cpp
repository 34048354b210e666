/*
 * Checks the arguments of the scores command and answers it with rows of one ranking. The
 * arguments become a query first, so a bad one is refused at once, without waiting for the disk. A
 * valid query waits on the durable writer, and only then is the ranking read and turned into JSON.
 */
#include "server/ops/score_commands.h"

#include "server/scores/score_row_json.h"

namespace qv::server {

bool isCountryCode(const std::string& text) {
  if (text.size() < 2 || text.size() > 3) return false;
  for (const char c : text) {
    // Comparing with the letters themselves keeps out lower case, digits and punctuation whatever
    // the locale, so "fr", "F1" and "../" all fail.
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

Result<ScoresQuery> scoresQueryOf(const Json& args) {
  ScoresQuery query;
  if (!args.is_object()) return failure("the arguments must be an object");
  if (const auto period = args.find("period"); period != args.end()) {
    // A period that is not text is treated as an unknown name and gets the same message.
    const auto named = period->is_string()
                           ? scorePeriodNamed(period->get_ref<const std::string&>())
                           : std::nullopt;
    if (!named) return failure("the period must be WEEK, MONTH or TOTAL");
    query.period = *named;
  }
  if (const auto country = args.find("country"); country != args.end()) {
    if (!country->is_string() || !isCountryCode(country->get_ref<const std::string&>())) {
      return failure("the country must be two or three letters A-Z");
    }
    query.country = country->get<std::string>();
  }
  if (const auto limit = args.find("limit"); limit != args.end()) {
    // JSON numbers may be held as signed or unsigned, so both forms are accepted. Anything else,
    // such as -3, 2.5 or "5", becomes 0 and fails the range check below.
    const bool whole = limit->is_number_unsigned() ||
                       (limit->is_number_integer() && limit->get<std::int64_t>() >= 0);
    const std::size_t n = whole ? limit->get<std::size_t>() : 0;
    if (n < 1 || n > ScoresQuery::kMaxLimit) {
      return failure("the limit must be a whole number from 1 to " +
                     std::to_string(ScoresQuery::kMaxLimit));
    }
    query.limit = n;
  }
  return query;
}

void addScoreCommands(OperatorCommands& commands, const ScoreBoard& board, DurableWriter& writer,
                      std::shared_ptr<const Clock> clock) {
  // The board and the writer are held by reference and must outlive the command table; the clock
  // is shared.
  commands.add("scores", [&board, &writer, clock](const Json& args,
                                                  OperatorCommands::Reply reply) {
    Result<ScoresQuery> query = scoresQueryOf(args);
    if (!query) return reply(query.failed());
    // As for a client's ranking, points are shown only once they are on disk; the ranking is
    // taken then, so it holds all of them.
    writer.whenDurable([&board, clock, query = std::move(*query), reply] {
      Json rows = Json::array();
      // The clock is read after the wait, so the period is measured from the time of the answer,
      // not of the request.
      for (const auto& row : board.ranking(query.period, query.country, clock->nowMs(),
                                           query.limit)) {
        rows.push_back(scoreRowJson(row));
      }
      reply(std::move(rows));
    });
  });
}

}  // namespace qv::server
