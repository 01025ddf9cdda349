// The web edition's entry: the page calls it once the player has pressed a
// key (browsers start sound only then), with the level files and music in
// /data. "--language CODE" chooses the game's words; "--play FILE" plays a
// demo back on the page; "--timedemo FILE" replays it headless as fast as it
// goes and tells the page the ticks, the time and the hash, which are the
// desktop program's for the same demo.
// "--music-volume N" and "--effects-volume N" are the volumes the page kept.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "core/catalogue.h"
#include "core/numbers.h"
#include "core/words.h"
#include "platform/web/web_backend.h"
#include "shell/demo.h"
#include "shell/run.h"

// clang-format off
EM_JS(void, zx_time_demo_done, (double ticks, double seconds, const char* hash), {
  Module.zorblix.timeDemoDone(ticks, seconds, UTF8ToString(hash));
});
EM_JS(void, zx_game_ended, (const char* why), { Module.zorblix.gameEnded(UTF8ToString(why)); });
// clang-format on

namespace {

// The game of the page, for the page's tests to look at, and the ticks it has run.
const Game* TheGame = nullptr;
long long TheTicks = 0;

// A volume the page kept, if it is one.
void ReadVolume(std::string_view text, int& volume) {
  int v = 0;
  if (ParseNumber(text, v) && v >= 0 && v <= 100) volume = v;
}

}  // namespace

// One line of JSON about the game now (see TraceLine), or "" before it starts.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zx_trace() {
  static std::string line;
  line = TheGame ? TraceLine(*TheGame, TheTicks) : "";
  return line.c_str();
}

// What the page needs of the program (see GivePageTables), once it has loaded.
extern "C" EMSCRIPTEN_KEEPALIVE void zx_page_tables() { GivePageTables(KeyMap()); }

int main(int argc, char** argv) {
  RunOptions options;
  WebOptions web;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view a = argv[i], v = argv[i + 1];
    if (a == "--timedemo") options.TimeDemo = v;
    if (a == "--play") options.Play = v;
    if (a == "--language") options.Language = v;
    if (a == "--music-volume") ReadVolume(v, web.MusicVolume);
    if (a == "--effects-volume") ReadVolume(v, web.EffectsVolume);
  }
  // The page chooses the language: the browser's, its switch, or ?lang=.
  if (!HasLanguage(options.Language)) options.Language = GameLanguage;

  bool refused = false;
  RunHooks hooks;
  hooks.FindData = [] { return std::string("/data"); };
  hooks.OpenBackend = [&](double tickMs) {
    web.TickMs = tickMs;
    if (!options.Play.empty()) web.MenuRestMs = DesktopMenuRestMs;
    return MakeWebBackend(web);
  };
  hooks.Refuse = [&](const std::string& why) {
    zx_game_ended(why.c_str());
    refused = true;
  };
  hooks.Playing = [](const Game* game) { TheGame = game; };
  hooks.AfterTick = [](long long tick) { TheTicks = tick; };
  hooks.TimeDemoDone = [](long long ticks, double seconds, std::uint64_t hash) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    zx_time_demo_done(static_cast<double>(ticks), seconds, hex);
  };
  const int status = RunGame(options, hooks);
  if (!refused && (options.TimeDemo.empty() || status != 0))
    zx_game_ended(status ? "error" : !options.Play.empty() ? "the demo has ended" : "the game has ended");
  return status;
}
