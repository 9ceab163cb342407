/*
 * Exercises the lock that a conversion holds beside its workbook. Constructing a ConversionLock
 * with the workbook's path tries to take the lock, Result() tells how that went, and the
 * destructor lets it go, so the tests use inner braces to decide when a lock ends. They then judge
 * by what is left in the simulation folder and in a second folder that must stay untouched. The
 * workbook is never created, since the lock file stands by itself.
 */
#include "sheet/ConversionLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/LastError.h"
#include "tests/support/Files.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TempFolder.h"

namespace kxtest {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Outcome = ConversionLock::Outcome;

// A simulation folder, and a folder beside it that no conversion may touch.
class ConversionLockTest : public ProcessStateTest {
 protected:
  // Sorted because a directory is iterated in no fixed order, while ElementsAre compares by
  // position.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Members are initialised in the order declared, so the two owners must stay above the paths
  // taken from them, and folder_ above lock_ and workbook_.
  TempFolder folderOwner_{"kx-lock"};
  TempFolder outsideOwner_{"kx-lock-outside"};
  const fs::path folder_ = folderOwner_.Path();
  const fs::path outside_ = outsideOwner_.Path();
  const fs::path lock_ = folder_ / "trains.xlsx.lock";
  const std::string workbook_ = folder_.string() + "\\trains.xlsx";
};

TEST_F(ConversionLockTest, OneHolderAtATimeAndTheLockFileGoesWithIt) {
  {
    ConversionLock first(workbook_.c_str());
    ASSERT_EQ(first.Result(), Outcome::kHeld);
    EXPECT_THAT(Listing(), ElementsAre("trains.xlsx.lock"));
    {
      ConversionLock second(workbook_.c_str());
      EXPECT_EQ(second.Result(), Outcome::kInUse);
    }
    EXPECT_THAT(Listing(), ElementsAre("trains.xlsx.lock")) << "a refused newcomer removes nothing";
    // By now second has been destroyed, so this also shows that a refused lock does not release
    // the holder's.
    ConversionLock third(workbook_.c_str());
    EXPECT_EQ(third.Result(), Outcome::kInUse) << "still held";
  }
  EXPECT_THAT(Listing(), IsEmpty());
  ConversionLock again(workbook_.c_str());
  EXPECT_EQ(again.Result(), Outcome::kHeld);
}

TEST_F(ConversionLockTest, ALockFileThatNoOneHoldsIsTakenOver) {
  // What a killed holder leaves: its lock file (empty, or with what another
  // program wrote there), and maybe the name it was giving it as it let go.
  const std::vector<std::vector<std::pair<std::string, std::string>>> leftovers = {
      {{"trains.xlsx.lock", ""}},
      {{"trains.xlsx.lock", "written by someone"}},
      {{"trains.xlsx.lock", ""}, {".trains.xlsx.lock.gone", ""}},
  };
  for (const auto& files : leftovers) {
    for (const auto& [name, bytes] : files) WriteBytes(folder_ / name, bytes);
    {
      ConversionLock lock(workbook_.c_str());
      // The round before must have left the folder empty, or its files would mix with these.
      EXPECT_EQ(lock.Result(), Outcome::kHeld) << files.back().second;
      // Its size: Windows keeps the bytes of a locked range from every other handle.
      EXPECT_EQ(fs::file_size(lock_), files.front().second.size()) << "taken as it is";
      ConversionLock newcomer(workbook_.c_str());
      EXPECT_EQ(newcomer.Result(), Outcome::kInUse);
    }
    EXPECT_THAT(Listing(), IsEmpty()) << files.size() << " files left";
  }
}

TEST_F(ConversionLockTest, ALinkAtTheNameItGoesAsideUnderIsReplacedNotFollowed) {
  WriteBytes(outside_ / "file", "the user's own file");
  fs::create_symlink(outside_ / "file", folder_ / ".trains.xlsx.lock.gone");
  { ConversionLock lock(workbook_.c_str()); }
  // Letting go moves the lock file to this name. Were the link followed, the file outside would
  // change.
  EXPECT_EQ(ReadBytes(outside_ / "file"), "the user's own file");
  EXPECT_THAT(Listing(), IsEmpty());
}

TEST_F(ConversionLockTest, NewcomersAtOnceNeverHoldItTogether) {
  std::atomic<int> holders{0}, most{0}, held{0}, refused{0}, other{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        ConversionLock lock(workbook_.c_str());
        if (lock.Result() == Outcome::kHeld) {
          const int now = ++holders;
          // Raises most to now unless it is already as high. A failed exchange reloads seen: with
          // now 2 and most 1, a thread that is beaten to it sees 2, and the loop ends.
          for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
          }
          ++held;
          std::this_thread::yield();
          // Counted down before the lock is destroyed at the end of the round. Done later, the
          // next holder could count 2 although the locks did not overlap.
          --holders;
        } else {
          ++(lock.Result() == Outcome::kInUse ? refused : other);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(most, 1);
  EXPECT_GT(held, 0);
  EXPECT_GT(refused, 0) << "started together, newcomers meet at least once";
  // Even while the lock file is coming and going, a newcomer must get one of the two plain
  // answers.
  EXPECT_EQ(other, 0);
  EXPECT_THAT(Listing(), IsEmpty());
}

TEST_F(ConversionLockTest, AMissingFolderIsTheFoldersAnswer) {
  const std::string workbook = (folder_ / "missing").string() + "\\trains.xlsx";
  ConversionLock lock(workbook.c_str());
  EXPECT_EQ(lock.Result(), Outcome::kFolderRefused);
  EXPECT_EQ(lock.Error(), DWORD(ERROR_PATH_NOT_FOUND));
  // The missing folder is not created on the way.
  EXPECT_THAT(Listing(), IsEmpty());
}

// Something other than a lock file under its name, and what must stay as it was.
struct Planted {
  const char* name;
  // Takes the paths as arguments because the cases are built before any fixture, and so any
  // folder, exists.
  std::function<void(const fs::path& lock, const fs::path& outside)> plant;
};

void PrintTo(const Planted& p, std::ostream* os) { *os << p.name; }

class NotALockFileTest : public ConversionLockTest, public ::testing::WithParamInterface<Planted> {};

TEST_P(NotALockFileTest, IsRefusedAndLeftAsItWas) {
  // Written before planting, because a hard link needs an existing target.
  WriteBytes(outside_ / "file", "the user's own file");
  GetParam().plant(lock_, outside_);
  {
    ConversionLock lock(workbook_.c_str());
    EXPECT_EQ(lock.Result(), Outcome::kNotALockFile);
  }
  EXPECT_EQ(ReadBytes(outside_ / "file"), "the user's own file");
  std::vector<std::string> outside;
  for (const auto& entry : fs::directory_iterator(outside_)) outside.push_back(entry.path().filename().string());
  EXPECT_THAT(outside, ElementsAre("file")) << "nothing made through a link";
  EXPECT_THAT(Listing(), ElementsAre("trains.xlsx.lock"));
  // symlink_status looks at the entry itself. Plain exists would follow the link and be false for
  // ToNothing.
  EXPECT_TRUE(fs::exists(fs::symlink_status(lock_)));
}

INSTANTIATE_TEST_SUITE_P(
    SymbolicLinks, NotALockFileTest,
    ::testing::Values(
        Planted{"ToAFile",
                [](const fs::path& lock, const fs::path& outside) { fs::create_symlink(outside / "file", lock); }},
        Planted{"ToNothing",
                [](const fs::path& lock, const fs::path& outside) { fs::create_symlink(outside / "nothing", lock); }},
        Planted{"ToAFolder", [](const fs::path& lock, const fs::path& outside) { fs::create_symlink(outside, lock); }}),
    [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Others, NotALockFileTest,
                         ::testing::Values(Planted{"AHardLink",
                                                   [](const fs::path& lock, const fs::path& outside) {
                                                     // A hard link is a regular file by type, so the kind
                                                     // of entry alone does not give it away.
                                                     fs::create_hard_link(outside / "file", lock);
                                                   }},
                                           Planted{"AFolder", [](const fs::path& lock,
                                                                 const fs::path&) { fs::create_directory(lock); }}),
                         [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest
