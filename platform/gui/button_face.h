// The face of a message box's buttons: icon and caption side by side inside the button's bevel,
// a margin of kButtonFaceMargin pixels clear on either side, in the order the caption reads (an
// Arabic caption at the left of its icon), and the caption without a mnemonic. Qt's own styles
// put an Arabic caption against the button's left edge and its icon in the middle, and show the
// mnemonic that Qt's translations give "&Yes". A dressed button is made at least wide enough for
// its face and draws it itself.
#pragma once

#include <QRect>
#include <QString>

class QPushButton;

namespace gui::detail {

inline constexpr int kButtonFaceMargin = 6;
// Pixels between the icon and the caption, as Qt's own buttons leave.
inline constexpr int kButtonIconSpacing = 4;

struct ButtonFace {
  QRect icon;     // empty when the button has no icon
  QRect caption;  // as wide as the caption's text
};

// Where the button draws its icon and caption at its size now, in its own pixels.
ButtonFace button_face(const QPushButton& button);
// The text without its mnemonic marks: a lone "&" goes, "&&" stands for "&".
QString without_mnemonic(const QString& text);
// Takes the mnemonic out of the button's caption, widens the button for its face and has it drawn
// as button_face() says from then on.
void dress_button(QPushButton* button);

}  // namespace gui::detail
