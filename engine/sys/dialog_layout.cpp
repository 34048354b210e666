/*
 * Stacks a dialog's text, optional answer field and buttons from top to bottom in a panel centred
 * on the GUI layer. Sizes follow from the shorter GUI side and the height of one text line.
 */
#include "engine/sys/dialog_layout.h"

#include <algorithm>

namespace qv {

DialogLayout layoutDialog(const Canvas& canvas, const TextStyle& textStyle,
                          std::string_view text, bool asksText) {
  DialogLayout layout;
  layout.guiWidth = canvas.guiWidth();
  layout.guiHeight = canvas.guiHeight();
  const double unit = std::min(layout.guiWidth, layout.guiHeight);
  const double pad = unit * 0.05;
  // On a 450 by 800 layer this is min(387, 540) = 387, leaving 342 inside the padding; on 800 by
  // 450 the second limit holds and gives 540.
  const double panelW = std::min(layout.guiWidth * 0.86, unit * 1.2);
  const double innerW = panelW - 2 * pad;

  TextStyle oneLine = textStyle;
  oneLine.wrapWidth = -1;
  double lineH = canvas.textHeight("Ag", oneLine);
  if (lineH <= 0) lineH = unit * 0.05;  // a font without metrics still gets usable boxes
  TextStyle wrapped = textStyle;
  wrapped.wrapWidth = innerW;
  const double textH = std::max(canvas.textHeight(text, wrapped), lineH);
  const double fieldH = asksText ? lineH * 1.6 : 0;
  const double buttonH = lineH * 1.8;

  // Must add up the same parts and gaps as the walk of y below, or the buttons leave the panel.
  const double panelH = pad + textH + pad + (asksText ? fieldH + pad : 0) + buttonH + pad;
  layout.panel = {(layout.guiWidth - panelW) / 2, (layout.guiHeight - panelH) / 2, panelW,
                  panelH};
  layout.radius = pad * 0.8;
  const double left = layout.panel.x + pad;
  double y = layout.panel.y + pad;
  layout.text = {left, y, innerW, textH};
  y += textH + pad;
  if (asksText) {
    layout.field = {left, y, innerW, fieldH};
    y += fieldH + pad;
  }
  if (asksText) {
    const double buttonW = (innerW - pad) / 2;
    layout.cancel = {left, y, buttonW, buttonH};
    layout.ok = {left + buttonW + pad, y, buttonW, buttonH};
  } else {
    const double buttonW = innerW / 2;
    // The cancel box keeps its zero size here, so no tap can fall in it.
    layout.ok = {left + (innerW - buttonW) / 2, y, buttonW, buttonH};
  }
  return layout;
}

}  // namespace qv
