// The demo reader on any text at all: it reads it or refuses it with a
// DemoError, never crashes; and a demo it reads, written back, reads as the
// same demo, so that what --record writes --play takes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/demo.h"

namespace {

bool SameDemo(const Demo& a, const Demo& b) {
  if (a.Seed != b.Seed || a.TickMs != b.TickMs || a.Runs.size() != b.Runs.size()) return false;
  for (std::size_t i = 0; i < a.Runs.size(); ++i)
    if (a.Runs[i].Polls != b.Runs[i].Polls || a.Runs[i].States != b.Runs[i].States) return false;
  return true;
}

[[noreturn]] void Found(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s; written back:\n%s\n", what, text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Demo demo;
  try {
    demo = ParseDemo(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.demo");
  } catch (const DemoError&) {
    return 0;
  }
  const std::string text = DemoText(demo);
  try {
    if (!SameDemo(demo, ParseDemo(text, "written.demo"))) Found("a demo written back reads as another demo", text);
  } catch (const DemoError& e) {
    Found(e.what(), text);
  }
  return 0;
}
