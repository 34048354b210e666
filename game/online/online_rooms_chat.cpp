/*
 * Asks for a message in a dialog and lists the latest messages the room controller put in
 * `list_msg`. The dialog's reply is matched by its own id, apart from the HTTP request of the base
 * button.
 */
#include "game/online/online_rooms_chat.h"

#include "engine/core/game.h"
#include "engine/sys/dialogs.h"
#include "game/online/online_chat_send.h"
#include "game/online/online_rooms_controller.h"
#include "game/ui/fonts.h"

namespace qv::game {

namespace {

constexpr double kLineStep = 30;
constexpr std::size_t kShownMessages = 7;
constexpr std::size_t kShownUidLength = 6;

// A missing key or a value that is not a string gives an empty text, so an odd message still
// draws.
std::string textAt(const nlohmann::json& message, const char* key) {
  const auto it = message.find(key);
  return it != message.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The sender's name as the room's portraits give it.
std::string senderName(Game& game, const std::string& uid) {
  // Without a room controller, or without a portrait for the sender, the name falls back to
  // "Unknown".
  OnlineRooms_controller* room = game.world().find<OnlineRooms_controller>().get();
  OnlineRooms_viewer* portrait = room ? room->portraitOf(uid) : nullptr;
  return portrait ? portrait->uid.substr(0, kShownUidLength) : "Unknown";
}

}  // namespace

void OnlineRooms_Chat::create() {
  text = "Chat";
  // The same frame that draw() outlines: a press anywhere in it opens the dialog.
  setBox(-50, -200, 480, 80);
}

void OnlineRooms_Chat::onPress() {
  // One dialog at a time: presses are ignored until async() clears the id.
  if (request_dialog == kNoRequest) request_dialog = game().dialogs().askText("Message:", "Hi!");
}

void OnlineRooms_Chat::async(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Dialog || event.id != request_dialog) return;
  request_dialog = kNoRequest;
  if (event.status == AsyncStatus::Completed && !event.body.empty()) Online_Chat_send(event.body);
}

void OnlineRooms_Chat::draw(Canvas& canvas) {
  canvas.outlineRect(x - 50, y - 200, x + 480, y + 80, 2, colours::white);
  canvas.drawText(x + 200, y - 180, text, normalText(canvas, HAlign::Center, VAlign::Top));
  const TextStyle style = normalText(canvas, HAlign::Left, VAlign::Middle);
  if (!list_msg.is_array()) return;
  const std::size_t shown = std::min(list_msg.size(), kShownMessages);
  for (std::size_t a = 0; a < shown; ++a) {
    const nlohmann::json& m = list_msg[a];
    // The first line stands at y - 120 and the seventh at y + 60, still inside the frame's bottom
    // at y + 80.
    canvas.drawText(x, y - 150 + kLineStep * static_cast<double>(a + 1),
                    senderName(game(), textAt(m, "player")) + ": " + textAt(m, "msg"), style);
  }
}

}  // namespace qv::game
