#include "sheet/ConvertCommand.h"
#include "ui/KestrixDlg.h"

void CKestrixDlg::json_Trains_Reader() {
  ConvertTrains();
  ReopenDialog();
}
