"""Writes a template workbook as another program makes one, for the tests of
what the application keeps: a second sheet with texts, a number, a truth value
and a formula, column widths, a row height, a styled header, a defined name and
document properties."""
import sys

import openpyxl
from openpyxl.styles import Font
from openpyxl.workbook.defined_name import DefinedName

workbook = openpyxl.Workbook()
first = workbook.active
first.title = "Sheet1"
first["A1"] = "Header"
first["A1"].font = Font(name="Verdana", sz=14, b=True)
first["A5"] = "note"
first.column_dimensions["A"].width = 30
other = workbook.create_sheet("Other")
other["A1"] = "kept"
other["B2"] = 42
other["C3"] = True
other["D4"] = "=B2*2"
other.column_dimensions["C"].width = 25
other.row_dimensions[2].height = 30
name = DefinedName("Stations", attr_text="Other!$A$1:$A$3")
if hasattr(workbook.defined_names, "append"):
    workbook.defined_names.append(name)
else:
    workbook.defined_names["Stations"] = name
workbook.properties.title = "Timetable"
workbook.save(sys.argv[1])
