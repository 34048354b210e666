#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qv {

// Copies `from` of the texture onto `to` of the renderer's target with that blending and colour,
// leaving the texture's own blending and colour as drawing expects them (blended, white).
void renderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to,
                SDL_BlendMode blend, SDL_Color colour);

// The drawing of one frame onto the window's picture, gathered in order and sent to the renderer
// later. Compared with the record of the frame the window shows, it tells where its pixels can
// differ at all: a frame is then drawn again only there, and a frame that repeats the one shown
// not at all.
class FrameRecord {
 public:
  // Starts a new frame's record; kept buffers make steady-state recording allocation-free.
  void reset();
  void clear(SDL_Color colour);
  void copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, SDL_BlendMode blend, SDL_Color colour);
  // `texture` may be null for plain colour.
  void geometry(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices);

  // Sends what has not been sent yet to the renderer's current target. Any part sent makes the
  // frame one that must be finished and shown.
  void runPending(SDL_Renderer* renderer);
  bool partlyRun() const { return ran_ > 0; }
  // Some step not sent yet draws from the texture.
  bool drawsFrom(const SDL_Texture* texture) const;
  // What has not been sent is never sent: the window shows it already.
  void dropPending() { ran_ = steps_.size(); }
  bool empty() const { return steps_.empty(); }

  // Where this whole, not yet sent, record draws other pixels than `shown` drew, on a frame of
  // w x h pixels: an empty box when it draws the same steps from pictures whose content is known
  // and has not changed since; nullopt when that cannot be told (the frame is drawn whole).
  std::optional<SDL_Rect> changedBox(const FrameRecord& shown, int w, int h) const;
  // Sends the whole record with drawing kept inside `box`. Within it the pixels come out as the
  // whole record would leave them.
  void runWithin(SDL_Renderer* renderer, const SDL_Rect& box);

 private:
  enum class Kind : std::uint8_t { Clear, Copy, Geometry };
  struct Step {
    Kind kind = Kind::Clear;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color colour{};
    SDL_Texture* texture = nullptr;
    std::uint64_t stamp = 0;  // of the texture's content when recorded
    SDL_Rect from{};
    SDL_Rect to{};
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;
    SDL_Rect box{};  // every pixel the step may touch
    bool operator==(const Step& other) const;
  };
  void run(SDL_Renderer* renderer, const Step& step);
  // The two steps draw the same, vertices and all.
  bool sameStep(std::size_t i, const FrameRecord& other, std::size_t j) const;
  // Scaled and turned pictures are sampled by where their pixels lie in the whole picture, and a
  // part cut off by a box may be sampled otherwise: the box grows over every textured shape it
  // cuts.
  SDL_Rect takeWholeShapes(SDL_Rect box) const;
  // Adds to `changed` the box of each step not matched in the other frame, but for a step that
  // an unblended copy matched in both frames covers later on: both frames end alike under it.
  void addUnmatched(const std::vector<bool>& matched, SDL_Rect& changed) const;

  std::vector<Step> steps_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::size_t ran_ = 0;
  bool unknownPicture_ = false;  // a texture without a stamp was drawn from
  bool failureReported_ = false;
};

}  // namespace qv
