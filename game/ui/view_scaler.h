#pragma once

#include <string>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/ui/view_sizing.h"

namespace qv::game {

// Decides which rectangle of the room the display shows. Its position is the anchor of the
// view; see viewSizeFor / viewOffsetFor for the arithmetic.
class ViewScaler : public qv::Entity {
 public:
  static constexpr int kRefresh = 0;
  static constexpr int kPlace = 1;

  int alignH = 0;
  int alignV = 0;
  std::string fixed = "customW";
  double fixed_value = 0;
  double W = 0;
  double H = 0;
  double offsetX = 0;
  double offsetY = 0;
  double K_WH = 0;
  // In mode "safeZone" the rectangle asked for, kept apart from W and H (which a refresh widens),
  // so that a refresh for new window proportions widens the asked rectangle, not the last view.
  double zoneW = 0;
  double zoneH = 0;

  void create() override;
  // A window resize (or full screen) changes the proportions: the view follows before the frame
  // is stepped, so it is never stretched.
  void beginStep() override;
  void signal(int number) override;

 private:
  void refresh();
  void place();
};

// Per-game state: the one view scaler, none until a set-up operation makes it.
struct ViewScalerService {
  qv::Ref<ViewScaler> ViewScaler_Velnar;
};

// An entity placed on the GUI layer by its size, which re-places itself when a screen gives the
// layer a new size; see ViewScaler_tellFollowers.
class ViewScaler_follower {
 public:
  virtual ~ViewScaler_follower() = default;
  virtual void guiResized(const GuiResize& resize) = 0;
};

// Tells every follower of the current game, in creation order, that the GUI layer changed size.
void ViewScaler_tellFollowers(const GuiResize& resize);

inline constexpr const char* kScalerErrorMessage = "ScalerError: fixed wrong value";

// Set-up operations: each makes the scaler when there is none, sets its fields and refreshes.
void ViewScaler_roomWidth();
void ViewScaler_roomHeight();
void ViewScaler_customWidth(double x, double y, int alignH, int alignV, double width);
void ViewScaler_customHeight(double x, double y, int alignH, int alignV, double height);
void ViewScaler_roomSafeZone();
void ViewScaler_customSafeZone(double x, double y, double width, double height);

// Changes to an existing scaler; with none they log and do nothing.
void ViewScaler_move(double x, double y);
void ViewScaler_resize(double value);
void ViewScaler_align(int alignH, int alignV);
void ViewScaler_refresh();

// The scaler itself (none when there is none) and its fields.
qv::Ref<ViewScaler> ViewScaler_get();
double ViewScaler_getX();
double ViewScaler_getY();
double ViewScaler_getFixedValue();
// These read the view itself, whoever set it.
double ViewScaler_getLeft();
double ViewScaler_getTop();
double ViewScaler_getRight();
double ViewScaler_getBottom();
double ViewScaler_getWidth();
double ViewScaler_getHeight();
// The size asked for: in mode "safeZone" the zone before a window of other proportions widened
// it, otherwise the view's own size. What a glide towards a zone compares against.
double ViewScaler_getAskedWidth();
double ViewScaler_getAskedHeight();
double ViewScaler_getCenter();
double ViewScaler_getMiddle();

}  // namespace qv::game
