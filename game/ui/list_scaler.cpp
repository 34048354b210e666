/*
 * Works out a place and a common scale for each entity of a row or column, then either puts them
 * there at once or glides them. Both ways go through computeTargets, which first drops removed
 * entities and then fills targets in list order, so the two vectors match index by index. A glide
 * keeps itself going: refreshAll raises refresh_on while something is still off its target, and
 * step() then asks for another round.
 */
#include "game/ui/list_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "game/ui/picture_names.h"

namespace qv::game {

void ListScaler::create() {
  const Canvas& canvas = game().canvas();
  if (const SpriteInfo* body = canvas.spriteInfo(canvas.findSprite(pictures::kTileBody)))
    bodyOrigin = body->originY;
}

void ListScaler::step() {
  if (refresh_on) raise(kRefresh);
}

void ListScaler::signal(int number) {
  switch (number) {
    case kSet: setAll(); break;
    case kRefresh: refreshAll(); break;
    default: break;
  }
}

// Needs a non-empty list, which computeTargets checks first. The result is unscaled, and 0 when
// the first entity has no picture.
double ListScaler::firstOriginAlong() const {
  const Entity* first = list.front().get();
  if (!first) return 0;
  const SpriteInfo* info = game().canvas().spriteInfo(first->sprite);
  if (!info) return 0;
  return horizontal() ? info->originX : info->originY;
}

bool ListScaler::computeTargets() {
  std::erase_if(list, [](const Ref<Entity>& e) { return !e.exists(); });
  targets.clear();
  const auto n = static_cast<double>(list.size());
  if (list.empty()) return false;
  // A gap stands before, between and after the entities. Nine of step 100 with gap 10 need 1000,
  // so a length of 500 gives scale 0.5; ten need 1110 and shrink to 500 / 1110.
  const double natural = sep * (n + 1) + step_ * n;
  const double s = natural > 0 ? std::min(long_ / natural, maxSprScale) : maxSprScale;
  const double rowLength = natural * s;
  const double body = bodyOrigin >= 0 ? bodyOrigin : step_ / 2;
  const double dir = offset == 2 ? -1 : 1;
  double p = 0;
  // The start differs by mode. Centred, with one entity of body origin 50, step 100, gap 10 and
  // scale 0.5: the row is 60 long, p starts at 25 - 30 = -5, and the gap of 5 brings it to 0,
  // right on the anchor.
  switch (offset) {
    case 1: p = body * s - rowLength / 2; break;
    case 2: p = -firstOriginAlong() * s; break;
    default: p = firstOriginAlong() * s; break;
  }
  Ref<ListScaler> self = refAs<ListScaler>();
  for (const auto& handle : list) {
    // The gap is added before the place is stored and the step after it, so at scale 0.5 the
    // places run 5, 60, 115.
    p += dir * sep * s;
    ListScalerTarget t{x, y, s};
    (horizontal() ? t.x : t.y) += p;
    targets.push_back(t);
    if (auto* member = dynamic_cast<ListScaler_member*>(handle.get())) member->listScaler_owner = self;
    p += dir * step_ * s;
  }
  return true;
}

void ListScaler::setAll() {
  if (!computeTargets()) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Entity& e = *list[i];
    e.x = targets[i].x;
    e.y = targets[i].y;
    e.xscale = e.yscale = targets[i].scale;
  }
}

void ListScaler::refreshAll() {
  // Cleared first so that an empty list or a finished glide ends the rounds; approach() sets it
  // again when needed.
  refresh_on = false;
  if (!computeTargets()) return;
  auto approach = [this](double& value, double target, double within) {
    // Moving a tenth of the remaining way never quite arrives, so a value close enough is set to
    // its target exactly.
    if (std::abs(target - value) > within) {
      value += (target - value) / kGlideDivisor;
      refresh_on = true;
    } else {
      value = target;
    }
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    Entity& e = *list[i];
    const ListScalerTarget& t = targets[i];
    // One made elsewhere appears at its place at once and only grows there.
    if (e.x != t.x && e.y != t.y) {
      // While the scaler stays put, its own entities are off along one axis only, so a difference
      // in both marks a newcomer.
      e.x = t.x;
      e.y = t.y;
    }
    approach(e.x, t.x, kAtPlace);
    approach(e.y, t.y, kAtPlace);
    approach(e.xscale, t.scale, kAtSize);
    approach(e.yscale, t.scale, kAtSize);
  }
}

Ref<ListScaler> ListScaler_create(double x, double y, const std::string& orientation,
                                  double length, double step, double sep, int offset,
                                  double maxScale, std::vector<Ref<Entity>> list) {
  Ref<ListScaler> scaler = Game::current().create<ListScaler>(x, y);
  scaler->orientation = orientation;
  scaler->long_ = length;
  scaler->step_ = step;
  scaler->sep = sep;
  scaler->offset = offset;
  scaler->maxSprScale = maxScale;
  scaler->list = std::move(list);
  // Comes last because placing reads the fields set above.
  scaler->raise(ListScaler::kSet);
  return scaler;
}

void ListScaler_set(ListScaler& scaler) { scaler.raise(ListScaler::kSet); }
void ListScaler_refresh(ListScaler& scaler) { scaler.raise(ListScaler::kRefresh); }

}  // namespace qv::game
