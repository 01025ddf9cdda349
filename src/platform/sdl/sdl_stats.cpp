// ZORBLIX_STATS=1: at the end, what the real program cost and how true its
// timing was, for benchmarks and for looking into a slow machine. It changes
// nothing the player sees.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/sdl/sdl_device.h"
#include "platform/tell.h"

namespace {

std::int64_t Percentile(std::vector<std::int64_t> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// Milliseconds since the kernel started the program, to within its 10 ms
// clock ticks; -1 when that cannot be read.
std::int64_t MsSinceProgramStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
  // The fields after the program's name, which is in parentheses and may hold spaces.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field;) ++i;  // field 22: the start, in clock ticks since boot
  std::int64_t startTicks = 0;
  if (!(fields >> startTicks)) return -1;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000 - startTicks * 1000 / sysconf(_SC_CLK_TCK);
}

}  // namespace

std::unique_ptr<SdlStats> OpenStats() {
  return std::getenv("ZORBLIX_STATS") ? std::make_unique<SdlStats>() : nullptr;
}

void SdlStats::FrameShown() {
  if (FirstFrameMs >= 0) return;
  FirstFrameMs = MsSinceProgramStart();
  timespec cpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  FirstFrameCpuMs = static_cast<std::int64_t>(cpu.tv_sec) * 1000 + cpu.tv_nsec / 1'000'000;
}

void PrintStats(const SdlStats& s, const SdlVideo& video, SdlMusic& music) {
  const auto& presents = PresentTimes(video);
  const std::string soundFont = MusicSoundFont(music);
  std::ostringstream times, start;
  times << presents.size() << " presents, p50 " << Percentile(presents, 0.5) << " us, p99 " << Percentile(presents, 0.99)
        << " us; " << s.Lateness.size() << " ticks late by p50 " << Percentile(s.Lateness, 0.5) << " us, p99 "
        << Percentile(s.Lateness, 0.99) << " us; " << s.MusicStarts.size() << " pieces started, the slowest in "
        << (s.MusicStarts.empty() ? 0 : *std::max_element(s.MusicStarts.begin(), s.MusicStarts.end())) << " us";
  start << "SoundFont " << (soundFont.empty() ? "none" : soundFont) << "; first frame " << s.FirstFrameMs
        << " ms after the program started, after " << s.FirstFrameCpuMs << " ms of processor time";
  Tell(times.str());
  Tell(start.str());
}
