#include "sheet/ConversionReport.h"

ConversionReportRecord ConversionReport;
