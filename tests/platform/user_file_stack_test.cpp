// Reading a player's file takes little of the stack: a stack can be small
// (newer emscripten gives the web edition 64 KB unless told), and a file is
// read deep in the game's calls too. The read runs on a thread whose stack
// the test gives it, filled with a mark first; how far down the mark is
// gone is how much of the stack the read took.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/user_files.h"

namespace {

constexpr std::size_t StackBytes = 1 << 20;
constexpr unsigned char Mark = 0xa5;
// Far less than a whole 64 KB stack, which is what newer emscripten gives a
// program unless told otherwise; the thread's own start takes some too.
constexpr std::size_t MostTaken = 24 * 1024;

struct Read {
  std::string path;
  std::size_t limit = 0;
  bool ok = false;
  std::string bytes;
};

void* ReadOnThread(void* arg) {
  auto* read = static_cast<Read*>(arg);
  FileError why;
  read->ok = ReadUserFile(read->path, read->limit, read->bytes, why);
  return nullptr;
}

// How many bytes of the stack, from its top, a read of this file took.
std::size_t StackTaken(Read& read) {
  void* stack = mmap(nullptr, StackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  EXPECT_NE(stack, MAP_FAILED);
  if (stack == MAP_FAILED) return StackBytes;
  auto* bytes = static_cast<unsigned char*>(stack);
  std::fill(bytes, bytes + StackBytes, Mark);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, stack, StackBytes);
  pthread_t thread;
  EXPECT_EQ(pthread_create(&thread, &attr, ReadOnThread, &read), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  std::size_t untouched = 0;
  while (untouched < StackBytes && bytes[untouched] == Mark) ++untouched;
  munmap(stack, StackBytes);
  return StackBytes - untouched;
}

TEST(UserFileStack, ReadingTakesLittleOfTheStack) {
  const auto path = std::filesystem::temp_directory_path() / ("zorblix-stack-" + std::to_string(getpid()));
  // One file of a few bytes, one of several pieces, and one over its limit.
  const struct {
    std::size_t size, limit;
    bool ok;
  } cases[] = {{5, 100, true}, {200'000, 300'000, true}, {200'000, 100'000, false}};
  for (const auto& c : cases) {
    std::ofstream(path, std::ios::binary) << std::string(c.size, 'z');
    Read read{path.string(), c.limit, false, {}};
    const std::size_t taken = StackTaken(read);
    EXPECT_EQ(read.ok, c.ok) << c.size;
    EXPECT_EQ(read.bytes.size(), c.ok ? c.size : 0) << c.size;
    EXPECT_LT(taken, MostTaken) << "a read of " << c.size << " bytes";
  }
  std::filesystem::remove(path);
}

}  // namespace
