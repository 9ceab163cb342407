// Identifiers of the program's resources and of the controls of dialog 102.
#pragma once

#define IDD_KESTRIX_DIALOG 102
#define IDR_MAINFRAME 128
// The status bar's one pane. No text resource carries this id, so the pane
// starts empty; no control carries it either, so RepositionBars moves nothing else.
#define ID_STATUS_PANE 104

#define IDC_CONVERT 1000
#define IDC_FOLDER_TEXT 1004
#define IDC_CHOOSE_FOLDER 1005
#define IDC_VERSION_TEXT 1006
#define IDC_COL_TRAINNAME 1007
#define IDC_COL_ENTER 1009
#define IDC_COL_ENTERTIME 1010
#define IDC_COL_EXIT 1011
#define IDC_COL_EXITTIME 1012
#define IDC_COL_STOCK 1013
#define IDC_COL_NOTES 1015
#define IDC_COL_WAIT 1016
#define IDC_COL_TYPE 1017
