// Runs in an executable that carries the program's version block, icon and
// manifest, and reads them back as the program does.
#include "platform/version/Version.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/version/VersionBlock.h"
#include "platform/win32/IconFile.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Resource.h"
#include "tests/support/PlatformState.h"

namespace {

std::string OwnPath() {
  char buffer[256];
  DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  EXPECT_GT(n, 0u);
  return std::string(buffer, n);
}

std::string FileVersionText(const VS_FIXEDFILEINFO& info) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", HIWORD(info.dwFileVersionMS), LOWORD(info.dwFileVersionMS),
                HIWORD(info.dwFileVersionLS), LOWORD(info.dwFileVersionLS));
  return text;
}

using ModuleFileNameTest = kxtest::PlatformStateTest;

TEST_F(ModuleFileNameTest, IsTheRunningExecutable) {
  char target[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", target, sizeof target);
  ASSERT_GT(n, 0);
  EXPECT_EQ(OwnPath(), std::string(target, std::size_t(n)));
}

TEST_F(ModuleFileNameTest, TooSmallBufferTruncatesAsWindowsDoes) {
  char buffer[5];
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 5), 5u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::string(buffer), OwnPath().substr(0, 4));
}

using VersionInfoTest = kxtest::PlatformStateTest;

TEST_F(VersionInfoTest, ReadsTheFileVersionFromTheExecutableOnDisk) {
  std::string path = OwnPath();
  DWORD handle = 7;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(handle, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<LPVOID*>(&info), &length));
  EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(info->dwSignature, VS_FFI_SIGNATURE);
  EXPECT_EQ(FileVersionText(*info), "2.1.0.0");
  EXPECT_EQ(info->dwFileType, VFT_APP);

  SetLastError(0);
  EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, size - 1, block.data()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\FileVersion", reinterpret_cast<LPVOID*>(&info),
                              &length));
}

using VersionBlockTest = kxtest::PlatformStateTest;

TEST_F(VersionBlockTest, LaysOutNodesAsTheResourceCompilerDoes) {
  static constexpr platform::VersionString strings[] = {{u"FileVersion", u"7.6.5.4"}};
  constexpr platform::VersionInfo info = {{7, 6, 5, 4}, {1, 2, 3, 4}, strings, 1};
  constexpr platform::VersionBlockBytes block = platform::BuildVersionBlock(info);
  EXPECT_EQ(block.bytes[0] | block.bytes[1] << 8, int(block.size));  // root wLength
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.bytes.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length));
  EXPECT_EQ(FileVersionText(*fixed), "7.6.5.4");
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010002u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00030004u);
  // The string value sits after its key, 32-bit aligned, as UTF-16.
  std::u16string text;
  for (std::size_t i = 0; i + 1 < block.size; i += 2)
    text.push_back(char16_t(block.bytes[i] | block.bytes[i + 1] << 8));
  std::size_t key = text.find(u"FileVersion");
  ASSERT_NE(key, std::u16string::npos);
  std::size_t value = text.find(u"7.6.5.4", key);
  ASSERT_NE(value, std::u16string::npos);
  EXPECT_EQ(value * 2 % 4, 0u);
  EXPECT_NE(text.find(u"Translation"), std::u16string::npos);
}

using ResourcesTest = kxtest::PlatformStateTest;

TEST_F(ResourcesTest, IconGroup128HoldsThreeSizesAtThreeDepths) {
  auto images = platform::LoadIconGroup(128);
  ASSERT_EQ(images.size(), 9u);
  const int sizes[] = {48, 32, 16};
  const int depths[] = {4, 8, 24};
  for (std::size_t i = 0; i < images.size(); ++i) {
    EXPECT_EQ(images[i].width, sizes[i / 3]) << i;
    EXPECT_EQ(images[i].bitCount, depths[i % 3]) << i;
  }
  EXPECT_TRUE(platform::LoadIconGroup(129).empty());
}

TEST_F(ResourcesTest, ManifestRunsAsInvokerWithoutCommonControls6) {
  platform::ResourceData manifest = platform::FindResourceData(RT_MANIFEST, 1);
  ASSERT_NE(manifest.data, nullptr);
  std::string text(static_cast<const char*>(manifest.data), manifest.size);
  EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos);
  EXPECT_EQ(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_EQ(text.find("dependency"), std::string::npos);
}

}  // namespace
