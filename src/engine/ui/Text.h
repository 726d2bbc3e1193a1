#pragma once
// A label drawn from a real font: size in canvas units, colour, nine-way
// alignment, bold face, word wrapping and best-fit sizing.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace ws {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let touches through unless asked

  std::string text;
  float fontSize = 48;  // canvas units (em size)
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Break lines at spaces to fit the width (otherwise lines run on).
  bool wrap = true;
  // Pick the largest size in [min, max] that fits the rectangle.
  bool resizeTextForBestFit = false;
  float resizeTextMinSize = 10;
  float resizeTextMaxSize = 96;
  float lineSpacing = 1;
  // The face to use; nullptr: the game's default (regular or bold).
  std::shared_ptr<Font> font;

  // The face in use, or nullptr when no font could be loaded.
  Font* activeFont() const;
  // Width of the widest line at fontSize without wrapping, canvas units.
  float preferredWidth();
  // Height of the text at fontSize wrapped to the current width.
  float preferredHeight();
  // The size drawn with after best fit.
  float appliedFontSize();
  // Number of lines as laid out in the rectangle.
  int lineCount();

  void Populate(UIDrawList& out, const UIDrawContext& ctx) override;

 private:
  struct Line {
    size_t begin = 0, end = 0;  // code points
    float width = 0;
  };
  struct Layout {
    std::string text;
    float size = -1;
    Vector2 box{-1};
    bool wrap = false, fit = false, bold = false;
    float minSize = 0, maxSize = 0, spacing = 0;
    const Font* font = nullptr;
    float appliedSize = 0;
  };
  // Lays out into lines_ / cps_ for the given rectangle (cached).
  void EnsureLayout(const Rect& r);
  void BreakLines(Font& f, float size, bool wrapLines, float maxWidth);
  float Measure(Font& f, size_t begin, size_t end, float size);
  bool Fits(Font& f, float size, const Rect& r);

  std::vector<uint32_t> cps_;
  std::vector<Line> lines_;
  Layout cache_;
};

}  // namespace ws
