// Dialog template 102, the program's main dialog, from its table
// (res/Dialog102.def).
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Resource.h"
#include "res/Resource.h"

namespace {

using platform::DialogItemTemplate;

#define KX_QUOTE "\""

constexpr DialogItemTemplate Items[] = {
#define KX_DIALOG_FRAME(caption, x, y, cx, cy, style, exStyle, pointSize, fontFace)
#define KX_DIALOG_CONTROL(className, id, text, x, y, cx, cy, style, exStyle) \
  {className, id, text, x, y, cx, cy, style, exStyle},
#include "res/Dialog102.def"
#undef KX_DIALOG_FRAME
#undef KX_DIALOG_CONTROL
};

constexpr platform::DialogTemplate kDialog102 = {
#define KX_DIALOG_FRAME(caption, x, y, cx, cy, style, exStyle, pointSize, fontFace) \
  caption, x, y, cx, cy, style, exStyle, fontFace, pointSize,
#define KX_DIALOG_CONTROL(className, id, text, x, y, cx, cy, style, exStyle)
#include "res/Dialog102.def"
#undef KX_DIALOG_FRAME
#undef KX_DIALOG_CONTROL
    Items,
    sizeof Items / sizeof Items[0],
};

const platform::ResourceRegistration kRegistration(RT_DIALOG, IDD_KESTRIX_DIALOG, &kDialog102, sizeof kDialog102);

}  // namespace
