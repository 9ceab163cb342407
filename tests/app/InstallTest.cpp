// The install: what `make install` puts under a temporary DESTDIR, the
// installed program converting the example, and `make uninstall`.
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/ShellHarness.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

// Runs the command in the working directory; what it wrote to both streams, in order.
kxtest::Outcome RunMerged(std::vector<std::string> argv) {
  kxtest::Command command;
  command.argv = std::move(argv);
  command.errors = kxtest::Errors::kWithOutput;
  return kxtest::RunCommand(command);
}

// Width and height of a PNG file, from its IHDR chunk; 0 x 0 for anything else.
std::array<unsigned, 2> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto word = [&](std::size_t at) {
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {word(16), word(20)};
}

class InstallTest : public WorkingDirectoryTest {
 protected:
  void SetUp() override {
    WorkingDirectoryTest::SetUp();
    source_ = std::getenv("KESTRIX_SOURCE_DIR");
    root_ = Dir() + "/stage/usr/local";
  }
  std::string Script() const { return source_ + "/scripts/install-kestrix"; }

  std::string source_;
  std::string root_;
};

const unsigned kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

std::string IconFile(unsigned size) {
  const std::string name = std::to_string(size) + "x" + std::to_string(size);
  return "share/icons/hicolor/" + name + "/apps/kestrix.png";
}

std::vector<std::string> Installed() {
  std::vector<std::string> files = {"bin/kestrix", "share/kestrix/Empty.xlsx", "share/man/man1/kestrix.1",
                                    "share/applications/kestrix.desktop",
                                    "share/icons/hicolor/scalable/apps/kestrix.svg"};
  for (unsigned size : kIconSizes) files.push_back(IconFile(size));
  return files;
}

TEST_F(InstallTest, MakeInstallPassesPrefixAndDestdirToTheScript) {
  kxtest::Outcome plan = RunMerged({"make", "-n", "-C", source_, "install", "DESTDIR=/tmp/stage", "PREFIX=/opt/kx"});
  ASSERT_EQ(plan.exitCode, 0) << plan.out;
  EXPECT_NE(plan.out.find("scripts/install-kestrix install build/kestrix \"/tmp/stage/opt/kx\" \"/opt/kx\"\n"),
            std::string::npos)
      << plan.out;
  kxtest::Outcome removal = RunMerged({"make", "-n", "-C", source_, "uninstall", "DESTDIR=/tmp/stage"});
  EXPECT_NE(removal.out.find("scripts/install-kestrix uninstall \"/tmp/stage/usr/local\""), std::string::npos)
      << removal.out;
}

TEST_F(InstallTest, InstallsRunsTheExampleAndUninstalls) {
  // A folder that was there before, empty, stays when the rest goes.
  fs::create_directories(root_ + "/share/man");
  // Staged: the files will lie under /usr/local.
  kxtest::Outcome install = RunMerged({Script(), "install", KESTRIX_PROGRAM, root_, "/usr/local"});
  ASSERT_EQ(install.exitCode, 0) << install.out;

  for (const std::string& file : Installed()) EXPECT_TRUE(fs::is_regular_file(root_ + "/" + file)) << file;
  struct stat program {};
  ASSERT_EQ(stat((root_ + "/bin/kestrix").c_str(), &program), 0);
  EXPECT_NE(program.st_mode & S_IXOTH, 0u);
  const kxtest::Outcome sections = RunMerged({"readelf", "-S", "-W", root_ + "/bin/kestrix"});
  ASSERT_EQ(sections.exitCode, 0) << sections.out;
  EXPECT_EQ(sections.out.find(".symtab"), std::string::npos) << "not stripped";
  EXPECT_EQ(kxtest::ReadBytes(root_ + "/share/kestrix/Empty.xlsx"), kxtest::ReadBytes(source_ + "/res/Empty.xlsx"));
  const std::string manual = kxtest::ReadBytes(root_ + "/share/man/man1/kestrix.1");
  for (const char* section : {".SH SYNOPSIS", ".SH OPTIONS", ".SH FILES", ".SH EXIT STATUS", ".SH EXAMPLES"})
    EXPECT_NE(manual.find(section), std::string::npos) << section;
  EXPECT_NE(manual.find("\n.I /usr/local/share/kestrix/Empty.xlsx\n"), std::string::npos);
  EXPECT_EQ(manual.find("@PREFIX@"), std::string::npos);
  const std::string entry = kxtest::ReadBytes(root_ + "/share/applications/kestrix.desktop");
  for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=kestrix\n", "\nIcon=kestrix\n",
                           "\nStartupWMClass=kestrix\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  for (unsigned size : kIconSizes)
    EXPECT_EQ(PngSize(kxtest::ReadBytes(root_ + "/" + IconFile(size))), (std::array<unsigned, 2>{size, size})) << size;
  const std::string picture = kxtest::ReadBytes(root_ + "/share/icons/hicolor/scalable/apps/kestrix.svg");
  EXPECT_EQ(picture.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << picture;
  EXPECT_NE(picture.find(" viewBox=\"0 0 48 48\""), std::string::npos) << picture;

  // A user's working directory: the example's trains and the installed template.
  fs::create_directories("veloran");
  fs::copy_file(source_ + "/examples/veloran/trains.json", "trains.json");
  fs::copy_file(source_ + "/examples/veloran/trains.json", "veloran/trains.json");
  fs::copy_file(root_ + "/share/kestrix/Empty.xlsx", "Empty.xlsx");
  kxtest::Outcome run = RunMerged({root_ + "/bin/kestrix", "--folder", "veloran", "--convert"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.out,
            "Operation Done\n"
            "Wrote veloran/trains.xlsx: 12 trains from ./trains.json; Wait 7 found, 3 not found, 2 empty; "
            "Stock 9 found, 1 not found, 2 empty\n");
  EXPECT_TRUE(fs::is_regular_file("veloran/trains.xlsx"));

  kxtest::Outcome uninstall = RunMerged({Script(), "uninstall", root_});
  ASSERT_EQ(uninstall.exitCode, 0) << uninstall.out;
  // Left: the folder that was there, and the ones leading to it.
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_))
    left.push_back(fs::relative(entry.path(), root_).string());
  EXPECT_EQ(left, (std::vector<std::string>{"share", "share/man"}));
  EXPECT_EQ(uninstall.out, "Removed kestrix from " + root_ + "\nRemoved the 22 folders it had made, now empty\n");
  kxtest::Outcome again = RunMerged({Script(), "uninstall", root_});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.out, "Nothing of kestrix is installed in " + root_ + "\n");
}

}  // namespace
