// The font that a form's window shows in, on Qt.
#pragma once

#include <vcl/Forms.h>

#include <QFont>

namespace vcl {

// The design's font on this screen: its face, its height scaled from the form's
// PixelsPerInch (the desktop's size for Height 0) and its style. A face that the
// desktop lacks is loaded from a free copy where one is known (Debian's fonts-wine
// carries "MS Sans Serif"); where it is still missing, or is a bitmap face on a
// screen whose pixels Qt scales, the desktop's general face stands in. Where the face
// would cut a label's caption, a smaller size is taken: the largest, down to three
// quarters of the design's, at which every caption shows whole, in the general face
// where the face does not scale (a bitmap face has the sizes it has). A design whose
// captions fit at none of them keeps the face at its size. The labels are measured
// as they are placed now.
QFont FormFont(const TForm& form, int screenDpi);

}  // namespace vcl
