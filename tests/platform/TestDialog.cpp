#include "tests/platform/TestDialog.h"

#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Resource.h"

namespace {

constexpr platform::DialogItemTemplate kItems[] = {
    {"Button", 1005, "Go", 10, 10, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {"Button", IDOK, "OK", 60, 10, 40, 14, WS_VISIBLE | WS_TABSTOP, 0},
    {"Button", IDCANCEL, "Cancel", 110, 10, 40, 14, WS_VISIBLE | WS_TABSTOP, 0},
    {"Static", 1004, "template text", 10, 30, 100, 12, WS_VISIBLE, 0},
    {"ComboBox", 1007, "", 10, 50, 31, 60, WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_SORT | CBS_DROPDOWN, 0},
};

constexpr platform::DialogTemplate kTemplate = {
    "Test",
    0,
    0,
    200,
    120,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME,
    0,
    "MS Shell Dlg",
    8,
    kItems,
    sizeof kItems / sizeof kItems[0],
};

const platform::ResourceRegistration kRegistration(RT_DIALOG, kTestDialogId, &kTemplate, sizeof kTemplate);

}  // namespace
