/*
 * Shows recorded hands again, one step at a time, in a popup with a slider, step buttons and
 * playback. Records are first turned into replays; hand_ and step_ then pick the step on show, and
 * a change of either lays the board anew into board_, which the drawing only reads. Each frame
 * handles the pointer before playback moves on. Pressing and drawing both take their places from
 * layout(), worked out from the canvas size at that moment, so a control is pressed where it is
 * drawn.
 */
#include "game/review/hand_review.h"

#include <algorithm>
#include <array>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/io/data_folder.h"
#include "game/art/palette.h"
#include "game/history/history_file.h"
#include "game/i18n/translator.h"
#include "game/services/sound_adapter.h"
#include "game/table/table_pictures.h"
#include "game/ui/fonts.h"

namespace qv::game {

using history::ReplayStep;
using history::StepKind;
using review::Box;
using review::ReviewLayout;

namespace {

// The length a tile gets when its row has room; drawSeatRow goes below it for a crowded hand.
constexpr double kHandTileLength = 58;
constexpr double kHandTileGap = 4;
constexpr double kDrawnGap = 14;
// Multiplies the popup's own alpha, so faded tiles still follow it.
constexpr double kGoneAlpha = 0.3;
constexpr double kSliderThickness = 8;
constexpr double kKnobRadius = 18;
constexpr double kIconSize = 20;
constexpr Colour kButtonColour = art::palette::ivory;
constexpr Colour kIconColour = art::palette::feltDark;

std::string rulesName(rules::Rules rules) {
  switch (rules) {
    case rules::Rules::Block: return Trans("rules_block");
    case rules::Rules::AllFives: return Trans("rules_fives");
    // Leaves the switch so that the function ends in a return for a value outside the enum too.
    case rules::Rules::Draw: break;
  }
  return Trans("rules_draw");
}

// The tip lies `size` ahead of x and the back 0.6 of it behind: size 20 pointing right at x 100
// spans 88 to 120, and 40 in height. Alpha must stay within 0 to 1, as its product with 255 is
// cast to a byte.
void triangle(Canvas& canvas, double x, double y, double size, bool right, Colour colour, double alpha) {
  const Colour c = colour.withAlpha(static_cast<std::uint8_t>(255 * alpha));
  const float tip = static_cast<float>(right ? x + size : x - size);
  const float back = static_cast<float>(right ? x - size * 0.6 : x + size * 0.6);
  const std::array<Vertex, 3> v{Vertex{tip, static_cast<float>(y), c, 0, 0},
                                Vertex{back, static_cast<float>(y - size), c, 0, 0},
                                Vertex{back, static_cast<float>(y + size), c, 0, 0}};
  canvas.triangleFan(v);
}

void bar(Canvas& canvas, double x, double y, double size, Colour colour, double alpha) {
  canvas.fillRect(x - size * 0.18, y - size, x + size * 0.18, y + size, colour, alpha);
}

// A tile as players write it: "[1|2]".
std::string tileName(std::optional<rules::Tile> tile) {
  if (!tile) return "";
  // The leading space lets the caption append this straight to the verb; an absent tile adds
  // nothing.
  return std::string(" [") + rules::Pip_toChar(tile->lo()) + "|" + rules::Pip_toChar(tile->hi()) + "]";
}

bool pressedIn(const Input::Pointer& p, const Box& box) { return p.pressed && box.contains(p.guiX, p.guiY); }

// Compares squared distances, which spares the root; a press exactly on the edge counts.
bool pressedNear(const Input::Pointer& p, double x, double y, double radius) {
  const double dx = p.guiX - x, dy = p.guiY - y;
  return p.pressed && dx * dx + dy * dy <= radius * radius;
}

}  // namespace

// A record that cannot be replayed is logged and skipped, so one bad hand does not block the
// others. With none left the result is an empty Ref and no popup is created. `hand` is clamped to
// the replays that were kept.
Ref<Hand_review> Hand_review::open(Game& game, const std::vector<history::HandRecord>& hands,
                                   std::vector<std::string> nicknames, int hand) {
  std::vector<history::HandReplay> replays;
  for (const history::HandRecord& record : hands) {
    auto replay = history::HandReplay_of(record);
    if (!replay) {
      logLine("review", "a hand cannot be replayed and is left out: " + replay.error());
      continue;
    }
    replays.push_back(std::move(replay).value());
  }
  if (replays.empty()) {
    logLine("review", "there is no hand to review");
    return {};
  }
  auto review = game.create<Hand_review>(0, 0);
  // Must be filled before showHand, which returns at once on an empty list and would leave the
  // board unlaid.
  review->hands_ = std::move(replays);
  review->nicknames_ = std::move(nicknames);
  review->showHand(std::clamp(hand, 0, review->handCount() - 1));
  return review;
}

Ref<Hand_review> Hand_review::openMatch(Game& game, const history::MatchRecord& match) {
  std::vector<std::string> names;
  for (const history::SeatRecord& seat : match.seats) names.push_back(seat.nickname);
  auto review = open(game, match.hands, std::move(names), 0);
  // Having a match is what makes the export button appear and respond; a review opened from bare
  // hands has none. The copy lets the export work after the caller's record is gone.
  if (review) review->match_ = match;
  return review;
}

void Hand_review::create() {
  Popup::create();
  // Set after the base's create, so this depth holds whatever the base chose.
  depth = kDepth;
  const Canvas& canvas = game().canvas();
  body_ = canvas.findSprite(table_pictures::kTileBody);
  face_ = canvas.findSprite(table_pictures::kTileFace);
  glow_ = canvas.findSprite(table_pictures::kTileGlow);
  marker_ = canvas.findSprite(table_pictures::kStartMarker);
}

// Falls back from the nickname to the uid in the current step's state, then to an empty name. Any
// seat number may be passed, as the caption asks before it looks at the kind of step. The result
// is a reference, hence the static empty string; copy it if it must outlive a change of hand or
// step.
const std::string& Hand_review::nicknameOf(int seat) const {
  static const std::string none;
  if (seat >= 0 && seat < static_cast<int>(nicknames_.size()) && !nicknames_[seat].empty()) return nicknames_[seat];
  if (hands_.empty() || !currentStep().state.isSeat(seat)) return none;
  return currentStep().state.seats[seat].uid;
}

// Sets step_ itself instead of calling seek, which returns early when the step number is
// unchanged: moving from step 0 of one hand to step 0 of the next would keep the old board.
void Hand_review::showHand(int hand) {
  if (hands_.empty()) return;
  hand_ = std::clamp(hand, 0, handCount() - 1);
  step_ = 0;
  playing_ = false;
  relayBoard();
}

void Hand_review::seek(int step) {
  if (hands_.empty()) return;
  const int next = std::clamp(step, 0, stepCount() - 1);
  // A slider held still asks for the same step each frame; this spares laying the board again.
  if (next == step_) return;
  step_ = next;
  relayBoard();
}

void Hand_review::setPlaying(bool on) {
  // Play from the end starts the hand again.
  if (on && step_ >= stepCount() - 1) seek(0);
  playing_ = on;
  // Starts a full pause, so the first move does not come right after the press, whatever was left
  // of an earlier pause.
  playLeft_ = kPlayFrames;
}

ReviewLayout Hand_review::layout() const {
  const Canvas& canvas = game().canvas();
  // The number of seats comes from the deal, so the rows stay in place through all steps of a
  // hand.
  const int seats = hands_.empty() ? 0 : current().dealt().validSeatCount();
  return ReviewLayout(canvas.guiWidth(), canvas.guiHeight(), seats);
}

void Hand_review::relayBoard() {
  const Canvas& canvas = game().canvas();
  const SpriteInfo* face = canvas.spriteInfo(face_);
  // The size this board was laid for; step() compares it with the canvas to notice a resize.
  boardForWidth_ = canvas.guiWidth();
  boardForHeight_ = canvas.guiHeight();
  board_ = review::Review_board(currentStep().state, layout().board, face ? face->width : 200, face ? face->height : 100);
}

bool Hand_review::takeBack() {
  playClickSound();
  destroy();
  return true;
}

void Hand_review::step() {
  if (hands_.empty()) return;
  const Canvas& canvas = game().canvas();
  // Tile positions are stored in board_, so a resize needs a new layout, unlike the controls,
  // which are placed afresh on each call.
  if (boardForWidth_ != canvas.guiWidth() || boardForHeight_ != canvas.guiHeight()) relayBoard();
  handlePress();
  // The press may just have closed the popup, in which case playback must not go on.
  if (!alive() || !playing_) return;
  if (--playLeft_ > 0) return;
  playLeft_ = kPlayFrames;
  stepForward();
  // Ends playback on reaching the last step, so the button shows the play icon again and its next
  // press restarts the hand.
  if (step_ >= stepCount() - 1) playing_ = false;
}

void Hand_review::handlePress() {
  const Input::Pointer& p = game().input().pointer();
  const ReviewLayout at = layout();
  // A drag owns the pointer until release: only its x counts, so it may wander off the slider, and
  // no button reacts to it.
  if (dragging_) {
    if (p.held) seek(at.sliderStepAt(p.guiX, stepCount()));
    if (!p.held || p.released) dragging_ = false;
    return;
  }
  if (!p.pressed) return;
  Box sliderBand = at.slider;
  // Widened by the knob's radius on both sides, so the knob can also be grabbed by its outer half
  // when it stands at the first or last step.
  sliderBand.left -= kKnobRadius;
  sliderBand.right += kKnobRadius;
  if (pressedIn(p, at.close)) {
    takeBack();
  } else if (pressedIn(p, sliderBand)) {
    // Moving by hand stops playback, here and for the step buttons; otherwise the timer would
    // carry the view away from the chosen step.
    playing_ = false;
    dragging_ = true;
    seek(at.sliderStepAt(p.guiX, stepCount()));
  } else if (pressedNear(p, at.backX, at.buttonsY, ReviewLayout::kButtonRadius)) {
    playing_ = false;
    stepBack();
  } else if (pressedNear(p, at.forwardX, at.buttonsY, ReviewLayout::kButtonRadius)) {
    playing_ = false;
    stepForward();
  } else if (pressedNear(p, at.playX, at.buttonsY, ReviewLayout::kButtonRadius)) {
    setPlaying(!playing_);
  } else if (handCount() > 1 && pressedIn(p, at.previousHand)) {
    showHand(hand_ - 1);
  } else if (handCount() > 1 && pressedIn(p, at.nextHand)) {
    showHand(hand_ + 1);
  } else if (match_ && pressedIn(p, at.exportButton)) {
    const std::string path = exportMatch();
    exported_ = path.empty() ? Trans("history_export_failed") : Trans("history_exported") + " " + path;
  } else {
    // A press that hits nothing leaves before the click sound.
    return;
  }
  playClickSound();
}

// Returns "" when there is no match or the write fails, and the caller shows that as a failure. So
// when the file is written but its full path is unknown, the bare name is returned instead.
std::string Hand_review::exportMatch() {
  if (!match_) return "";
  const std::string name = history::MatchFile_name(*match_);
  if (!game().files().writeText(name, history::MatchFile_text(*match_))) {
    logLine("review", "the match could not be exported to " + name);
    return "";
  }
  const auto path = game().files().pathOf(name);
  return path ? path->string() : name;
}

std::string Hand_review::caption() const {
  if (hands_.empty()) return "";
  const ReplayStep& s = currentStep();
  const std::string who = nicknameOf(s.seat);
  switch (s.kind) {
    case StepKind::Deal: return Trans("review_deal");
    case StepKind::Pass: return who + " " + Trans("review_passes");
    case StepKind::Draw: return who + " " + Trans("review_draws") + tileName(s.tile);
    // A play is finished below the switch, as it may carry points: 10 points add "  +10 " and the
    // translated word, 0 adds nothing.
    case StepKind::Play: break;
  }
  std::string text = who + " " + Trans("review_plays") + tileName(s.tile);
  if (s.points > 0) text += "  +" + std::to_string(s.points) + " " + Trans("review_points");
  return text;
}

void Hand_review::drawTile(Canvas& canvas, rules::Tile tile, double x, double y, int angle, double scale,
                           double opacity) const {
  // The body follows only the axis while the face takes the full angle: 0 and 180 share one body,
  // 90 and 270 the other, and the face tells which half comes first. The body is drawn first
  // because the face lies on top of it.
  const bool alongX = angle == 0 || angle == 180;
  canvas.drawSprite(body_, 0, x, y, scale, scale, alongX ? 0 : -90, colours::white, opacity);
  canvas.drawSprite(face_, tile.index(), x, y, scale, scale, angle, colours::white, opacity);
}

// The dealt tiles, then those drawn so far after a gap; a tile no longer in the hand is faded.
void Hand_review::drawSeatRow(Canvas& canvas, const Box& row, int seat) const {
  const ReplayStep& now = currentStep();
  const bool moving = now.seat == seat;
  canvas.fillRect(row.left, row.top + 3, row.right, row.bottom - 3, moving ? art::palette::gold : colours::black,
                  moving ? 0.22 : 0.18);
  TextStyle name = normalText(canvas, HAlign::Left);
  name.colour = moving ? art::palette::gold : colours::white;
  name.wrapWidth = ReviewLayout::kNameColumn - 12;
  canvas.drawText(row.left + 10, row.centreY(), nicknameOf(seat), name);

  const rules::TileList& dealt = current().dealt().seats[seat].hand;
  rules::TileList drawn;
  // Collected from the steps up to the current one, so seeking back removes later draws again. It
  // starts at 1 because the tiles of the deal are already in `dealt`.
  for (int i = 1; i <= step_; ++i) {
    const ReplayStep& s = current().steps[static_cast<std::size_t>(i)];
    if (s.kind == StepKind::Draw && s.seat == seat && s.tile) drawn.push_back(*s.tile);
  }
  const SpriteInfo* face = canvas.spriteInfo(face_);
  const double pictureLong = face ? face->width : 200;
  const double pictureShort = face ? face->height : 100;
  const double left = row.left + ReviewLayout::kNameColumn;
  const int count = dealt.size() + drawn.size();
  const double room = row.right - left - (drawn.empty() ? 0 : kDrawnGap);
  // Tiles stand upright here, so their short side runs along the row. With a 200 by 100 face this
  // is 58 * 100 / 200 + 4 = 33, giving a scale of 29 / 100 = 0.29 and a length of 58.
  const double wanted = kHandTileLength * pictureShort / pictureLong + kHandTileGap;
  // Squeezes the tiles when they need more than the row has: 20 tiles in a room of 500 get a pitch
  // of 25 and a scale of 0.21. An empty hand skips the division by zero.
  const double pitch = count > 0 ? std::min(wanted, room / count) : wanted;
  const double scale = (pitch - kHandTileGap) / pictureShort;
  const rules::TileList& hand = now.state.seats[seat].hand;
  double x = left + pitch / 2;
  auto place = [&](rules::Tile t) {
    // A tile missing from the hand at this step has been played, so it keeps its place in the row
    // and only fades; the other tiles do not shift.
    drawTile(canvas, t, x, row.centreY(), 90, scale, hand.contains(t) ? alpha : alpha * kGoneAlpha);
    x += pitch;
  };
  for (rules::Tile t : dealt) place(t);
  x += kDrawnGap;
  for (rules::Tile t : drawn) place(t);
}

void Hand_review::drawBoard(Canvas& canvas) const {
  const Box& panel = layout().board;
  canvas.fillRect(panel.left, panel.top, panel.right, panel.bottom, art::palette::felt, alpha);
  canvas.outlineRect(panel.left, panel.top, panel.right, panel.bottom, 3, art::palette::brassDark, alpha);
  // The marker stands for a board without tiles, so nothing more is drawn.
  if (board_.startMarker) {
    canvas.drawSprite(marker_, 0, panel.centreX(), panel.centreY(), 0.5, 0.5, 0, colours::white, alpha);
    return;
  }
  const ReplayStep& now = currentStep();
  for (const review::ReviewTile& t : board_.tiles) {
    // Marks the tile just played. The glow goes first so that the tile covers its middle; a step
    // without a tile matches none.
    if (now.kind == StepKind::Play && now.tile == t.tile)
      canvas.drawSprite(glow_, 0, t.x, t.y, t.scale, t.scale, t.angle, colours::white, alpha);
    drawTile(canvas, t.tile, t.x, t.y, t.angle, t.scale, alpha);
  }
}

void Hand_review::drawControls(Canvas& canvas, const ReviewLayout& at) const {
  TextStyle text = normalText(canvas);
  text.wrapWidth = at.caption.width();
  canvas.drawText(at.caption.centreX(), at.caption.centreY(), caption(), text);

  const double y = at.slider.centreY();
  canvas.fillRect(at.slider.left, y - kSliderThickness / 2, at.slider.right, y + kSliderThickness / 2,
                  art::palette::feltLight, alpha);
  // The filled part of the track ends at the knob. Steps are counted from 0 inside and from 1 on
  // screen, so step 0 of 12 reads "1 / 12".
  const double knob = at.sliderX(step_, stepCount());
  canvas.fillRect(at.slider.left, y - kSliderThickness / 2, knob, y + kSliderThickness / 2, art::palette::brass, alpha);
  canvas.fillCircle(knob, y, kKnobRadius, art::palette::gold, alpha);
  TextStyle count = normalText(canvas, HAlign::Center, VAlign::Bottom);
  canvas.drawText(at.slider.centreX(), at.slider.top + 8,
                  std::to_string(step_ + 1) + " / " + std::to_string(stepCount()), count);

  for (double bx : {at.backX, at.playX, at.forwardX})
    canvas.fillCircle(bx, at.buttonsY, ReviewLayout::kButtonRadius, kButtonColour, alpha);
  // With an icon size of 20 the bar's centre lies 18 left of the button's and the triangle's tip
  // 16 left, so the two touch; the forward icon mirrors this.
  bar(canvas, at.backX - kIconSize * 0.9, at.buttonsY, kIconSize, kIconColour, alpha);
  triangle(canvas, at.backX + kIconSize * 0.2, at.buttonsY, kIconSize, false, kIconColour, alpha);
  triangle(canvas, at.forwardX - kIconSize * 0.2, at.buttonsY, kIconSize, true, kIconColour, alpha);
  bar(canvas, at.forwardX + kIconSize * 0.9, at.buttonsY, kIconSize, kIconColour, alpha);
  if (playing_) {
    bar(canvas, at.playX - kIconSize * 0.4, at.buttonsY, kIconSize, kIconColour, alpha);
    bar(canvas, at.playX + kIconSize * 0.4, at.buttonsY, kIconSize, kIconColour, alpha);
  } else {
    triangle(canvas, at.playX + kIconSize * 0.2, at.buttonsY, kIconSize, true, kIconColour, alpha);
  }

  // The same condition as in handlePress, so the button is not shown where it would not respond.
  if (match_) {
    const Box& e = at.exportButton;
    canvas.fillRect(e.left, e.top + 14, e.right, e.bottom - 14, art::palette::brassDark, alpha);
    canvas.drawText(e.centreX(), e.centreY(), Trans("history_export"), normalText(canvas));
    // Empty until the first export; then it holds the path or the failure text.
    if (!exported_.empty()) {
      TextStyle note = normalText(canvas, HAlign::Center, VAlign::Top);
      note.wrapWidth = at.caption.width();
      note.colour = art::palette::brass;
      canvas.drawText(at.caption.centreX(), at.board.top + 6, exported_, note);
    }
  }
}

void Hand_review::drawGui(Canvas& canvas) {
  if (hands_.empty()) return;
  canvas.fillRect(0, 0, canvas.guiWidth(), canvas.guiHeight(), art::palette::feltDark, kBackdropAlpha);
  const ReviewLayout at = layout();
  // The title on one line, shrunk to fit between the hand arrows; the hand's number under it.
  const std::string title = Trans("review_title") + " · " + rulesName(current().dealt().rules);
  TextStyle heading = bigText(canvas);
  const double room = at.nextHand.left - at.previousHand.right;
  const double wide = canvas.textWidth(title, heading) * heading.xscale;
  // Both scales shrink together to keep the letters' shape: a title 800 wide in a room of 600, at
  // scale 1, is drawn at 0.75.
  if (wide > room) heading.xscale = heading.yscale = heading.xscale * room / wide;
  const double titleY = at.title.top + at.title.height() * 0.32;
  const double handY = at.title.top + at.title.height() * 0.78;
  canvas.drawText(at.title.centreX(), titleY, title, heading);
  if (handCount() > 1) {
    TextStyle line = normalText(canvas);
    line.colour = art::palette::brass;
    canvas.drawText(at.title.centreX(), handY,
                    Trans("review_hand") + " " + std::to_string(hand_ + 1) + " / " + std::to_string(handCount()), line);
    // An arrow shows only when there is a hand on its side.
    if (hand_ > 0) triangle(canvas, at.previousHand.centreX(), handY, kIconSize, false, art::palette::brass, alpha);
    if (hand_ < handCount() - 1) triangle(canvas, at.nextHand.centreX(), handY, kIconSize, true, art::palette::brass, alpha);
  }
  // The close cross.
  const double cx = at.close.centreX(), cy = at.close.centreY(), r = kIconSize;
  canvas.fillCircle(cx, cy, ReviewLayout::kButtonRadius * 0.8, art::palette::noRed, alpha);
  canvas.drawLine(cx - r * 0.6, cy - r * 0.6, cx + r * 0.6, cy + r * 0.6, 6, colours::white, alpha);
  canvas.drawLine(cx - r * 0.6, cy + r * 0.6, cx + r * 0.6, cy - r * 0.6, 6, colours::white, alpha);

  // The row's index is the seat number, so the layout's rows must stay in seat order.
  for (int seat = 0; seat < static_cast<int>(at.seatRows.size()); ++seat) drawSeatRow(canvas, at.seatRows[seat], seat);
  drawBoard(canvas);
  drawControls(canvas, at);
}

}  // namespace qv::game
