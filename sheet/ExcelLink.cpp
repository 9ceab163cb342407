#include "sheet/ExcelLink.h"

ExcelLinkRecord ExcelLink;
char CellText[CellTextWidth];
