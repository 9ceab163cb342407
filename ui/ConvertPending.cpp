// TEMPORARY: stands in for the convert command until sheet/ConvertCommand.cpp
// defines it; that change deletes this file. Until then the button does nothing.
#include "ui/KestrixDlg.h"

void CKestrixDlg::json_Trains_Reader() {}
