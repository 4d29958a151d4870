// The font that a form's window and its controls show in, on Qt.
#pragma once

#include <vcl/Forms.h>

namespace vcl::qt {

// Gives the form's window and each of its controls the design's font on this screen:
// its face, its height scaled from the form's PixelsPerInch (the desktop's size for
// Height 0) and its style. The design's face shows only at a size it draws: a face that
// the desktop lacks is loaded from a free copy where one is known (Debian's fonts-wine
// carries "MS Sans Serif"); where it is still missing, or cannot draw the size (a face
// of bitmaps has the sizes it has, in the device's pixels), the desktop's general face,
// which scales, stands in. The size is the one at which every caption shows whole
// (CaptionFit.h), measured in the font each control shows, where a style has its say (a
// style sheet's family, size or padding), with the controls placed where they are now.
void ApplyFormFont(TForm& form, int screenDpi);

}  // namespace vcl::qt
