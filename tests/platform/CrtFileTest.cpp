/*
 * Checks how the crt file functions translate between the bytes of a file and the characters of a
 * text stream, and what they report on failure. Most tests put raw bytes on disk with
 * kxtest::WriteBytes or read them back with kxtest::ReadBytes, so that one side of the translation
 * stays outside the functions being tested. Positions are byte offsets in the file, even in text
 * mode, where a CR LF pair is one character but two bytes. Some tests hand the same stream to
 * std::fflush, std::ftell or std::clearerr, so a crt::FILE has to work with the standard calls
 * too.
 */
#include "platform/win32/CrtFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/TempFolderTest.h"

namespace {

class CrtFile : public TempFolderTest {
 protected:
  // Every character a stream delivers until the end of file, and the end flag.
  static std::string ReadAll(const char* path, const char* mode) {
    crt::FILE* file = crt::fopen(path, mode);
    EXPECT_NE(file, nullptr) << path;
    // EXPECT_NE does not stop the function, and the ASSERT macros cannot be used where a value is
    // returned, so a null stream has to be turned away here.
    if (file == nullptr) return "";
    std::string text;
    // The result stays an int until it is compared, because as a char the byte 0xFF could be taken
    // for EOF.
    for (int c; (c = crt::fgetc(file)) != EOF;) text.push_back(char(c));
    EXPECT_TRUE(crt::feof(file));
    crt::fclose(file);
    return text;
  }
};

TEST_F(CrtFile, TextModeReadsCrLfAsLfAndKeepsALoneCr) {
  // In the last part, CR CR LF, the first CR is a character of its own and only the second joins
  // the LF, which gives "\r\n" in text mode.
  kxtest::WriteBytes("t.txt", "ab\r\ncd\re\r\n\r\r\n");
  EXPECT_EQ(ReadAll("t.txt", "r"), "ab\ncd\re\n\r\n");
  EXPECT_EQ(ReadAll("t.txt", "rt"), "ab\ncd\re\n\r\n");
  EXPECT_EQ(ReadAll("t.txt", "rb"), "ab\r\ncd\re\r\n\r\r\n");
}

TEST_F(CrtFile, TextModeJoinsACrLfPairSplitAcrossReads) {
  // 4095 bytes then CR LF: the pair straddles any 4 KiB read-ahead.
  for (std::size_t lead : {4095u, 4096u, 8191u}) {
    // With a lead of 4095 the CR is byte 4095 and the LF byte 4096. The closing CR is the last
    // byte of the file: looking for an LF after it meets the end, and the CR must still be
    // delivered.
    kxtest::WriteBytes("t.txt", std::string(lead, 'x') + "\r\n" + std::string(lead, 'y') + "\r");
    EXPECT_EQ(ReadAll("t.txt", "r"), std::string(lead, 'x') + "\n" + std::string(lead, 'y') + "\r") << lead;
  }
}

TEST_F(CrtFile, TextModeEndsAtCtrlZ) {
  // The literal is split because a hex escape takes every hex digit that follows, and c and d are
  // hex digits.
  kxtest::WriteBytes("t.txt",
                     "ab\x1A"
                     "cd");
  EXPECT_EQ(ReadAll("t.txt", "r"), "ab");
  EXPECT_EQ(ReadAll("t.txt", "rb"),
            "ab\x1A"
            "cd");
}

TEST_F(CrtFile, TextModeSeeksAndTellsInBytes) {
  // The CR LF pairs are bytes 10-11 and 14-15, so A is byte 12 and C is byte 16. The first line
  // has 11 characters but ends at offset 12.
  kxtest::WriteBytes("t.txt", "0123456789\r\nAB\r\nC");
  crt::FILE* file = crt::fopen("t.txt", "r");
  ASSERT_NE(file, nullptr);
  char line[32];
  ASSERT_NE(crt::fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "0123456789\n");
  EXPECT_EQ(crt::ftell(file), 12);
  ASSERT_NE(crt::fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "AB\n");
  EXPECT_EQ(crt::ftell(file), 16);
  ASSERT_EQ(crt::fseek(file, 12, SEEK_SET), 0);
  EXPECT_EQ(crt::fgetc(file), 'A');
  ASSERT_EQ(crt::fseek(file, 1, SEEK_CUR), 0);  // to byte 14, a CR before LF
  EXPECT_EQ(crt::ftell(file), 14);
  EXPECT_EQ(crt::fgetc(file), '\n');
  EXPECT_EQ(crt::fgetc(file), 'C');
  EXPECT_EQ(crt::fgetc(file), EOF);
  EXPECT_TRUE(crt::feof(file));
  // A successful seek must also clear the end flag that the read past C has set.
  ASSERT_EQ(crt::fseek(file, 12, SEEK_SET), 0);
  EXPECT_FALSE(crt::feof(file));
  EXPECT_EQ(crt::fgetc(file), 'A');
  crt::fclose(file);
}

// A text longer than the streams' buffers, with pairs, lone CRs and pairs
// split across any power-of-two boundary, and where each character begins.
struct TextFile {
  // The content as it lies on disk, and the same content as text mode must deliver it.
  std::string bytes, characters;
  std::vector<long> offsets;  // byte offset of each character, then of the end
};
TextFile MixedLineEnds() {
  TextFile f;
  const char* pieces[] = {"abc\r\n", "\r", "x", "\r\n\r\n", "long line of text ", "\r\r\n", "z"};
  for (int i = 0; f.bytes.size() < 20000; ++i) {
    std::string piece = pieces[i % 7];
    // The padding puts the CR on the last byte of a 4096-byte block. With 4553 bytes so far, 4553
    // % 4096 is 457, so 3638 fillers follow and the CR lands on byte 8191, the LF on 8192.
    if (i % 97 == 0) piece = std::string(4095 - f.bytes.size() % 4096, 'p') + "\r\n";  // a pair across 4 KiB
    f.bytes += piece;
  }
  // Works out the expected characters independently of the stream: a pair becomes one LF whose
  // offset is that of its CR, and any other byte, a lone CR included, stands for itself.
  for (std::size_t at = 0; at < f.bytes.size();) {
    f.offsets.push_back(long(at));
    const bool pair = f.bytes[at] == '\r' && at + 1 < f.bytes.size() && f.bytes[at + 1] == '\n';
    f.characters.push_back(pair ? '\n' : f.bytes[at]);
    at += pair ? 2 : 1;
  }
  // This makes offsets one longer than characters, so a position told at the end of the file can
  // be looked up as well.
  f.offsets.push_back(long(f.bytes.size()));
  return f;
}

TEST_F(CrtFile, TextModeTellsTheByteOfEveryNextCharacter) {
  const TextFile f = MixedLineEnds();
  kxtest::WriteBytes("t.txt", f.bytes);
  crt::FILE* file = crt::fopen("t.txt", "r");
  ASSERT_NE(file, nullptr);
  std::string read;
  for (std::size_t i = 0;; ++i) {
    // Telling before every read also shows that ftell does not disturb the reading. The last pass
    // compares the file length, just before fgetc returns EOF.
    ASSERT_EQ(crt::ftell(file), f.offsets[i]) << "before character " << i;
    const int c = crt::fgetc(file);
    if (c == EOF) break;
    read.push_back(char(c));
  }
  EXPECT_EQ(read, f.characters);
  crt::fclose(file);
}

TEST_F(CrtFile, TextModeSeeksBackToAToldPositionAndReadsOnFromThere) {
  const TextFile f = MixedLineEnds();
  kxtest::WriteBytes("t.txt", f.bytes);
  crt::FILE* file = crt::fopen("t.txt", "r");
  ASSERT_NE(file, nullptr);
  // Characters to read before telling, then how far to read on before going back.
  struct Case {
    std::size_t at, ahead;
  } cases[] = {{0, 1}, {3, 2}, {4, 5000}, {4095, 3}, {9000, 9000}, {f.characters.size() - 1, 1}};
  for (const Case& c : cases) {
    // Every case starts from byte 0 again, because c.at counts characters from the start of the
    // file.
    ASSERT_EQ(crt::fseek(file, 0, SEEK_SET), 0);
    for (std::size_t i = 0; i < c.at; ++i) crt::fgetc(file);
    const long told = crt::ftell(file);
    EXPECT_EQ(told, f.offsets[c.at]) << c.at;
    for (std::size_t i = 0; i < c.ahead; ++i) crt::fgetc(file);
    ASSERT_EQ(crt::fseek(file, told, SEEK_SET), 0);
    std::string again;
    // Reads up to four characters, fewer when the text ends first, as in the last case.
    for (std::size_t i = 0; i < 4 && c.at + i < f.characters.size(); ++i) again.push_back(char(crt::fgetc(file)));
    EXPECT_EQ(again, f.characters.substr(c.at, again.size())) << c.at;
    // A relative seek counts bytes from where the reader stands.
    ASSERT_EQ(crt::fseek(file, -long(again.size()), SEEK_CUR), 0);
    // Bytes and characters differ here. For c.at 4095 the four characters are LF, CR, x, LF and
    // take bytes 4095 to 4100, so the reader stands at 4101 and going back 4 gives 4097, not the
    // 4095 where it began.
    EXPECT_EQ(crt::ftell(file), f.offsets[c.at + again.size()] - long(again.size())) << c.at;
  }
  crt::fclose(file);
}

TEST_F(CrtFile, TextModeGivesBackWhatTheBufferHoldsBeforeWritingOrFlushing) {
  kxtest::WriteBytes("t.txt", "ab\r\ncd\r\nef");
  crt::FILE* file = crt::fopen("t.txt", "r+");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(crt::fgetc(file), 'a');
  EXPECT_EQ(std::fflush(file), 0);  // the standard call too: reading goes on where it stood
  EXPECT_EQ(crt::fgetc(file), 'b');
  EXPECT_EQ(crt::fgetc(file), '\n');
  ASSERT_EQ(crt::fseek(file, 0, SEEK_CUR), 0);  // reading to writing, as C requires
  EXPECT_EQ(crt::ftell(file), 4);
  EXPECT_GE(crt::fputs("X\n", file), 0);
  EXPECT_EQ(crt::ftell(file), 7);  // counts the CR written before the LF
  EXPECT_EQ(crt::fclose(file), 0);
  // X, CR and LF went over bytes 4 to 6, which held c, d and the CR of the second pair. That
  // pair's LF at byte 7 is left, hence the two LFs in a row.
  EXPECT_EQ(kxtest::ReadBytes("t.txt"), "ab\r\nX\r\n\nef");
}

TEST_F(CrtFile, TextModeTellingLeavesTheCtrlZEnd) {
  kxtest::WriteBytes("t.txt",
                     "ab\x1A"
                     "cd");
  crt::FILE* file = crt::fopen("t.txt", "r");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(crt::fgetc(file), 'a');
  EXPECT_EQ(crt::fgetc(file), 'b');
  EXPECT_EQ(crt::fgetc(file), EOF);
  EXPECT_EQ(crt::ftell(file), 2);
  EXPECT_EQ(std::ftell(file), 2);
  // The position stays on the Ctrl-Z at byte 2 rather than after it. With the end flag cleared,
  // the next read meets the same byte and ends again instead of delivering c.
  std::clearerr(file);
  EXPECT_EQ(crt::fgetc(file), EOF);
  crt::fclose(file);
}

TEST_F(CrtFile, TextModeWritesReachTheFileAtFlushAndClose) {
  crt::FILE* file = crt::fopen("w.txt", "w+");
  ASSERT_NE(file, nullptr);
  EXPECT_GE(crt::fputs("one\ntwo\n", file), 0);
  // Eight characters and the two CRs added to them.
  EXPECT_EQ(crt::ftell(file), 10);
  EXPECT_EQ(kxtest::ReadBytes("w.txt"), "one\r\ntwo\r\n");  // telling wrote what the buffer held
  EXPECT_GE(crt::fputs("three", file), 0);
  EXPECT_EQ(std::fflush(file), 0);
  EXPECT_EQ(kxtest::ReadBytes("w.txt"), "one\r\ntwo\r\nthree");
  // Byte 5 is the start of "two", after "one" and its CR LF. The seek also takes the stream from
  // writing to reading.
  ASSERT_EQ(crt::fseek(file, 5, SEEK_SET), 0);
  char line[16];
  ASSERT_NE(crt::fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "two\n");
  EXPECT_EQ(crt::fclose(file), 0);
}

TEST_F(CrtFile, BinaryModeSizeIsTheByteCount) {
  kxtest::WriteBytes("t.bin", "12\r\n34\r\n\x1A");
  crt::FILE* file = crt::fopen("t.bin", "rb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(crt::fseek(file, 0, SEEK_END), 0);
  // Two digits and a pair, twice, make 8 bytes; the Ctrl-Z is the ninth and ends nothing in binary
  // mode.
  EXPECT_EQ(crt::ftell(file), 9);
  char bytes[4];
  ASSERT_EQ(crt::fseek(file, 2, SEEK_SET), 0);
  EXPECT_EQ(crt::fread(bytes, 1, 4, file), 4u);
  EXPECT_EQ(std::string(bytes, 4), "\r\n34");
  crt::fclose(file);
}

TEST_F(CrtFile, TextModeWritesLfAsCrLfAndAppends) {
  // The second round opens the file that the first one left, so its lines must come after the old
  // ones.
  for (int round = 0; round < 2; ++round) {
    crt::FILE* file = nullptr;
    ASSERT_EQ(crt::fopen_s(&file, ".\\log.txt", "a+"), 0);
    ASSERT_NE(file, nullptr);
    EXPECT_GE(crt::fputs("12:00:00 ERR x\n", file), 0);
    // The count returned is that of the characters passed in, 2, although 3 bytes reach the file.
    EXPECT_EQ(crt::fwrite("y\n", 1, 2, file), 2u);
    EXPECT_EQ(crt::fclose(file), 0);
  }
  EXPECT_EQ(kxtest::ReadBytes("log.txt"), "12:00:00 ERR x\r\ny\r\n12:00:00 ERR x\r\ny\r\n");
  crt::FILE* file = crt::fopen("bin.txt", "wb");
  crt::fputs("a\nb", file);
  crt::fclose(file);
  EXPECT_EQ(kxtest::ReadBytes("bin.txt"), "a\nb");
}

TEST_F(CrtFile, OpenFailuresFollowTheWindowsContract) {
  std::filesystem::create_directory("folder");
  // A missing folder gives the same ENOENT as a missing file, and a folder opened as a file gives
  // EACCES even for reading. Bad modes, among them b and t together, and an empty path give
  // EINVAL.
  struct Case {
    const char* path;
    const char* mode;
    errno_t expected;
  } cases[] = {
      {"missing.json", "r", ENOENT},
      {"nofolder\\x.json", "r", ENOENT},
      {"folder", "r", EACCES},
      {"folder", "rb", EACCES},
      {"x.txt", "wN", EINVAL},
      {"x.txt", "q", EINVAL},
      {"x.txt", "rbt", EINVAL},
      {"x.txt", "", EINVAL},
      {"", "r", EINVAL},
  };
  for (const Case& c : cases) {
    crt::FILE* file = reinterpret_cast<crt::FILE*>(&file);  // must be reset to NULL
    EXPECT_EQ(crt::fopen_s(&file, c.path, c.mode), c.expected) << c.path << " " << c.mode;
    EXPECT_EQ(file, nullptr);
  }
  EXPECT_EQ(crt::fopen_s(nullptr, "x.txt", "r"), EINVAL);
}

TEST_F(CrtFile, RemoveDeletesFilesOnly) {
  kxtest::WriteBytes("Kestrix.log", "old");
  std::filesystem::create_directory("folder");
  EXPECT_EQ(crt::remove(".\\Kestrix.log"), 0);
  EXPECT_FALSE(std::filesystem::exists("Kestrix.log"));
  // Cleared so that the ENOENT below can only come from the second removal.
  errno = 0;
  EXPECT_EQ(crt::remove(".\\Kestrix.log"), -1);
  EXPECT_EQ(errno, ENOENT);
  // The folder is empty, and the POSIX remove would delete it; the Windows one takes files only.
  EXPECT_EQ(crt::remove("folder"), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_TRUE(std::filesystem::exists("folder"));
}

}  // namespace
