#include "sheet/ExcelTally.h"

ExcelTallyRecord ExcelTally;
