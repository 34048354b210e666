#pragma once

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace qv::game {

class ListScaler;

// Entities that want to know the list scaler they belong to derive from this as well.
class ListScaler_member {
 public:
  virtual ~ListScaler_member() = default;
  qv::Ref<ListScaler> listScaler_owner;
};

// Where each entity of a row should stand and how large it should be.
struct ListScalerTarget {
  double x = 0;
  double y = 0;
  double scale = 1;
};

// Lines up its entities in one row ("H", along x) or column ("V", along y) within `long_`,
// shrinking them alike when they do not fit at `maxSprScale`, and glides them when the list
// changes. The scaler owns the list, not the entities.
class ListScaler : public qv::Entity {
 public:
  static constexpr int kSet = 0;
  static constexpr int kRefresh = 1;
  static constexpr double kGlideDivisor = 10;
  static constexpr double kAtPlace = 1;
  static constexpr double kAtSize = 0.05;

  std::string orientation;
  double long_ = 0;
  double step_ = 0;
  double sep = 0;
  // 0 forward from the anchor, 1 centred on it, 2 backward from it.
  int offset = 0;
  double maxSprScale = 1;
  std::vector<qv::Ref<qv::Entity>> list;
  std::vector<ListScalerTarget> targets;
  bool refresh_on = false;
  // The centred row is made for upright tiles: their near edge lies this far from their
  // origin at scale 1. Taken from the tile body picture; half a step without it.
  double bodyOrigin = -1;

  void create() override;
  void step() override;
  void signal(int number) override;

  // Fills `targets` for the current list; false when the list is empty.
  bool computeTargets();

 private:
  bool horizontal() const { return orientation == "H"; }
  double firstOriginAlong() const;
  void setAll();
  void refreshAll();
};

qv::Ref<ListScaler> ListScaler_create(double x, double y, const std::string& orientation,
                                      double length, double step, double sep, int offset,
                                      double maxScale, std::vector<qv::Ref<qv::Entity>> list);
void ListScaler_set(ListScaler& scaler);
void ListScaler_refresh(ListScaler& scaler);

}  // namespace qv::game
