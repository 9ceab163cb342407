// Dialog template 102, the program's main dialog, in template order (which is
// also the tab order of its tab stops). Positions and sizes in dialog units.
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Resource.h"

namespace {

using platform::DialogItemTemplate;

constexpr DialogItemTemplate kItems[] = {
    {"Button", 1000, "Convert to xlsx and Check \"Wait\" and \"Stock\"", 123, 248, 172, 13, 0x50010001, 0},
    {"Button", 2, "Exit", 309, 248, 50, 13, 0x50010000, 0},
    {"Static", -1, "Veloran Installation Folder", 19, 17, 124, 12, 0x50020200, 0},
    {"Static", 1004, "Choose folder containg json file", 149, 17, 176, 12, 0x50820000, 0},
    {"Button", 1005, "...", 335, 18, 25, 11, 0x50010C00, 0},
    {"Static", -1, "Version", 17, 248, 30, 13, 0x50020201, 0},
    {"Static", 1006, "XXXX", 53, 248, 57, 13, 0x50020200, 0},
    {"Static", -1, "Train#", 23, 54, 46, 11, 0x50020000, 0},
    {"Static", -1, "Wait", 23, 92, 16, 8, 0x50020000, 0},
    {"Static", -1, "Name", 45, 120, 19, 8, 0x50020000, 0},
    {"Button", -1, "Enter", 23, 109, 178, 27, 0x50000007, 0},
    {"Static", -1, "Time", 131, 120, 19, 10, 0x50020000, 0},
    {"Static", -1, "Name", 45, 155, 19, 8, 0x50020000, 0},
    {"Button", -1, "Exit", 23, 144, 177, 26, 0x50000007, 0},
    {"Static", -1, "Time", 131, 155, 18, 10, 0x50020000, 0},
    {"Static", -1, "Stock", 23, 184, 35, 14, 0x50020000, 0},
    {"Static", -1, "Notes", 23, 207, 35, 14, 0x50020000, 0},
    {"ComboBox", 1007, "", 73, 52, 31, 60, 0x50210102, 0},
    {"ComboBox", 1009, "", 73, 117, 31, 60, 0x50210102, 0},
    {"ComboBox", 1010, "", 155, 117, 31, 60, 0x50210102, 0},
    {"ComboBox", 1011, "", 73, 152, 31, 60, 0x50210102, 0},
    {"ComboBox", 1012, "", 155, 152, 31, 60, 0x50210102, 0},
    {"ComboBox", 1013, "", 73, 185, 31, 60, 0x50210102, 0},
    {"ComboBox", 1015, "", 73, 205, 31, 60, 0x50210102, 0},
    {"ComboBox", 1016, "", 73, 93, 31, 60, 0x50210102, 0},
    {"Static", -1, "Type", 23, 73, 17, 8, 0x50020000, 0},
    {"ComboBox", 1017, "", 73, 73, 31, 60, 0x50210102, 0},
    {"Static", -1, "Column#", 74, 38, 30, 7, 0x50020000, 0},
    {"Static", -1, "Column#", 156, 99, 30, 7, 0x50020000, 0},
};

constexpr platform::DialogTemplate kDialog102 = {
    "Kestrix", 0, 0, 418, 317, 0x90CB00C8, WS_EX_APPWINDOW, "MS Shell Dlg", 8, kItems, sizeof kItems / sizeof kItems[0],
};

const platform::ResourceRegistration kRegistration(RT_DIALOG, 102, &kDialog102, sizeof kDialog102);

}  // namespace
