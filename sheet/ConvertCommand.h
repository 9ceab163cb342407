// The convert command: copies the template to trains.xlsx in the chosen folder,
// fills it in the spreadsheet application, cross-checks Wait and Stock, asks the
// application to quit (which saves the workbook) and leaves the outcome in
// AppState's status for the next dialog.
#pragma once

// The template, in the working directory, that each conversion copies to
// trains.xlsx; where there is none, the installed one (sheet/InstalledTemplate.h).
constexpr char TemplateWorkbook[] = ".\\Empty.xlsx";

// Runs the command up to its status (StatusText, StatusIsError, FolderChosen FillTheLists);
// the dialog's handler then reopens the dialog. With TrainsFromFolder it first
// unwraps the chosen folder's trains.json into TrainsJsonText.
void ConvertTrains();
