#include "sheet/InstalledTemplate.h"

#include "platform/version/Version.h"
#include "platform/win32/FileApi.h"

std::string InstalledTemplate() {
  char program[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
  if (length == 0 || length >= sizeof program) return "";
  std::string folder(program, length);
  folder.erase(folder.find_last_of("/\\") + 1);  // ".../bin/", "C:\\Program Files\\Kestrix\\"
  const bool inBin = folder.size() >= 5 && folder.compare(folder.size() - 5, 5, "/bin/") == 0;
  const std::string candidate =
      inBin ? folder.substr(0, folder.size() - 4) + "share/kestrix/Empty.xlsx" : folder + "Empty.xlsx";
  const DWORD attributes = GetFileAttributesA(candidate.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? candidate : "";
}
