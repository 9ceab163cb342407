// The mark by which a template copy is known as such: a comment of our own in
// the package's end record, which the copy gets when it is made and a saved
// workbook never has (a save writes the package anew). A killed conversion's
// trains.xlsx is thus told from a workbook it saved without comparing it with
// a template, which another working directory or the installed one may give
// in other bytes.
#pragma once

#include "platform/win32/Types.h"

// Marks the template copy at path. False where it is no package (it is then
// left as it was) or cannot be written.
bool MarkTemplateCopy(LPCSTR path);

enum class CopyMark { kMarked, kUnmarked, kUnreadable };

// Whether the file at path is a marked template copy; kUnreadable where that
// cannot be told (the file cannot be read).
CopyMark TemplateCopyMarkOf(LPCSTR path);
