/*
 * Checks that the writer keeps the bytes of two files whole and in order, and that a failed write
 * reaches the caller. Both tests run with one thread, where write() writes at once, and with two,
 * where a queue lies between.
 */
#include "output/background_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "common/fatal.h"
#include "unit_support.h"

namespace mdr {
namespace {

class BackgroundWriterIn : public ::testing::TestWithParam<Concurrency> {};

TEST_P(BackgroundWriterIn, EachFileGetsItsBytesInTheOrderHandedOver) {
  testing::TempFile ansiPath(""), asciiPath("");
  NativeFileSystem files;
  BulletinFile ansi(files, ansiPath.path()), ascii(files, asciiPath.path());
  ansi.create();
  ascii.create();
  std::string expectedAnsi, expectedAscii;
  {
    BackgroundWriter writer(GetParam());
    ByteBuffer bytes;
    // Sizes grow from 1 byte to 49,002, the last being "49" and 49,000 letters.
    for (int i = 0; i < 50; ++i) {
      // Large enough that a write takes a while, and of every size.
      std::string text = std::to_string(i) + std::string(1000 * i, static_cast<char>('a' + i % 26));
      bytes.append(text);
      // Every third piece goes to the ASCII file, so the two files' writes interleave.
      writer.write(i % 3 == 0 ? ascii : ansi, bytes);
      EXPECT_EQ(bytes.size(), 0u);
      (i % 3 == 0 ? expectedAscii : expectedAnsi) += text;
    }
    // Needed before the writer goes: its destructor cancels, which may drop pieces still queued.
    writer.drain();
  }
  BulletinFile::commitBoth(&ansi, &ascii);
  EXPECT_EQ(testing::readFile(ansiPath.path()), expectedAnsi);
  EXPECT_EQ(testing::readFile(asciiPath.path()), expectedAscii);
}

TEST_P(BackgroundWriterIn, AFailedWriteIsThrownByALaterWriteOrTheDrain) {
  NativeFileSystem files;
  // This Linux device refuses every write as if the disk were full.
  BulletinFile full(files, "/dev/full");
  full.create();
  BackgroundWriter writer(GetParam());
  try {
    // With threads the failure may surface in any later write or only in the drain, so both stand
    // inside the try.
    for (int i = 0; i < 8; ++i) {
      ByteBuffer bytes;
      bytes.append(std::string(4096, 'x'));
      writer.write(full, bytes);
    }
    writer.drain();
    FAIL() << "no failure";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), kCannotCreate);
  }
}

INSTANTIATE_TEST_SUITE_P(, BackgroundWriterIn, ::testing::Values(Concurrency{1}, Concurrency{2}),
                         [](const auto& info) {
                           return info.param.threaded() ? "Threads" : "OneThread";
                         });

}  // namespace
}  // namespace mdr
