// The font that a form's window shows in, on Qt.
#pragma once

#include <vcl/Forms.h>

#include <QFont>

namespace vcl::qt {

// The design's font on this screen: its face, its height scaled from the form's
// PixelsPerInch (the desktop's size for Height 0) and its style. A face that the
// desktop lacks is loaded from a free copy where one is known (Debian's fonts-wine
// carries "MS Sans Serif"); where it is still missing, or is a bitmap face on a
// screen whose pixels Qt scales, the desktop's general face stands in. Its size is
// the one at which every caption shows whole (CaptionFit.h), in the general face
// below the design's size where the face does not scale (a bitmap face has the sizes
// it has). The captions are measured where their controls are placed now.
QFont FormFont(const TForm& form, int screenDpi);

}  // namespace vcl::qt
