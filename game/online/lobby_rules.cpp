/*
 * Decides lobby actions from plain values: who may be left out, who is asked to start, who
 * confirmed, and whether the resulting order is complete enough to start the room.
 */
#include "game/online/lobby_rules.h"

#include "game/online/room_state.h"
#include "game/online/server_value.h"

namespace qv::game {

bool mayToggleListed(const ExclusionCase& c) {
  if (!c.startRequestIdle || !c.iAmAdmin || c.status != room_status::kWaiting) return false;
  // For the admin's own portrait only the unlisted state passes, so a press can list it but not
  // unlist it.
  return !c.portraitIsAdmins || !c.portraitListed;
}

std::vector<std::string> startRequestPlayers(const std::vector<PortraitView>& portraits) {
  std::vector<std::string> uids;
  for (const PortraitView& p : portraits) {
    if (p.listed) uids.push_back(p.uid);
  }
  if (uids.size() < 2) uids.clear();
  return uids;
}

std::vector<std::string> confirmedPlayers(const std::vector<PortraitView>& portraits) {
  std::vector<std::string> uids;
  for (const PortraitView& p : portraits) {
    if (p.listed && p.confirmed) uids.push_back(p.uid);
  }
  return uids;
}

nlohmann::json plainFirstDocument(const std::vector<std::string>& order) {
  return {{"playerTurn", order.empty() ? std::string() : order.front()},
          {"timestamp", Firebase_DataBase_ServerValue_TIMESTAMP()},
          {"order", order}};
}

bool firstDocumentSeatsEveryone(std::size_t orderSize, std::size_t viewerCount, std::size_t unlistedCount) {
  // The first test keeps the unsigned subtraction from wrapping below zero. Four viewers with one
  // unlisted need an order of exactly three.
  return viewerCount >= unlistedCount && orderSize == viewerCount - unlistedCount;
}

}  // namespace qv::game
