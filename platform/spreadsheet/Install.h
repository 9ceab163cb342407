// The spreadsheet application of this platform, served under "Excel.Application".
#pragma once

// Registers "Excel.Application" with the COM class registry for
// CLSCTX_LOCAL_SERVER. Each CoCreateInstance starts a new application, served
// inside the calling process. Calling it again re-registers the same class.
void InstallSpreadsheetApplication();
