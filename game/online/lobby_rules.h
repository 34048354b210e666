#pragma once
// The lobby's decisions that need no entity: who the admin may leave out, who the start request
// names, and the plain lobby's first game document.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qv::game {

struct PortraitView {
  std::string uid;
  bool listed = true;
  bool confirmed = false;
};

struct ExclusionCase {
  bool startRequestIdle = false;  // a start-request control exists with no request pending
  bool iAmAdmin = false;
  bool portraitIsAdmins = false;
  bool portraitListed = true;
  std::string status;
};

// Whether a press on a portrait toggles its `listed`. The admin's own portrait can only be
// brought back in, never left out.
bool mayToggleListed(const ExclusionCase& c);

// The uids of the listed portraits in portrait order; empty with fewer than two, since a start
// request for one player is never sent.
std::vector<std::string> startRequestPlayers(const std::vector<PortraitView>& portraits);

// The listed and confirmed uids in portrait order (the plain document shuffles them).
std::vector<std::string> confirmedPlayers(const std::vector<PortraitView>& portraits);

// {"playerTurn": first of order, "timestamp": server time, "order": order}.
nlohmann::json plainFirstDocument(const std::vector<std::string>& order);

// The document may start the room only when it seats every viewer the admin left in.
bool firstDocumentSeatsEveryone(std::size_t orderSize, std::size_t viewerCount, std::size_t unlistedCount);

}  // namespace qv::game
