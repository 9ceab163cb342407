#include "app/WriteLog.h"

#include <cstdio>

#include "platform/win32/CrtFile.h"
#include "platform/win32/Locale.h"
#include "platform/win32/OwnName.h"
#include "platform/win32/Time.h"

void WriteLog(const char* tag, const char* message) {
  char path[256];
  std::snprintf(path, sizeof path, "%s", ".\\Kestrix.log");
  // A link planted under the log's name is left, and nothing written through it.
  if (tag[0] == '\0') {
    DeleteOwnFileA(path);
    return;
  }
  if (LeadsElsewhereA(path)) return;

  FILE* log = nullptr;
  if (crt::fopen_s(&log, path, "a+") != 0 || log == nullptr) return;

  SYSTEMTIME now;
  GetLocalTime(&now);
  char timeText[9];
  // A time that does not fit 9 characters leaves the field empty.
  if (GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &now, nullptr, timeText, sizeof timeText) == 0) timeText[0] = '\0';

  char line[4096];
  std::snprintf(line, sizeof line, "%s %s %s", timeText, tag, message);
  crt::fputs(line, log);
  crt::fclose(log);
}
