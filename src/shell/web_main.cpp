// The web edition's entry: the page calls it once the player has pressed a
// key (browsers start sound only then), with the level files and music in
// /data. "--language CODE" chooses the game's words; "--play FILE" plays a
// demo back on the page; "--timedemo FILE" replays it headless as fast as it
// goes and tells the page the ticks, the time and the hash, which are the
// desktop program's for the same demo.
#include <emscripten.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "core/game.h"
#include "core/words.h"
#include "maze/maze.h"
#include "platform/headless/headless_backend.h"
#include "platform/web/web_backend.h"
#include "shell/demo.h"
#include "shell/shell.h"

// clang-format off
EM_JS(void, zx_time_demo_done, (double ticks, double seconds, const char* hash), {
  Module.zorblix.timeDemoDone(ticks, seconds, UTF8ToString(hash));
});
EM_JS(void, zx_game_ended, (const char* why), { Module.zorblix.gameEnded(UTF8ToString(why)); });
// clang-format on

namespace {

// The game of the page, for the page's tests to look at.
Game* TheGame = nullptr;
long long TheTicks = 0;

// Runs the game timer until the game ends; a demo that runs out ends it too.
long long Run(Game& game, Backend& backend, HeadlessBackend* headless, int& status) {
  try {
    return RunTimer1(game);
  } catch (const ProgramClosing&) {
    return headless ? headless->Ticks : 0;
  } catch (const LevelError& e) {
    backend.ShowError(std::string("Zorblix cannot go on: ") + e.what());
    status = 1;
  }
  return 0;
}

}  // namespace

// One line of JSON about the game now (see TraceLine), or "" before it starts.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zx_trace() {
  static std::string line;
  line = TheGame ? TraceLine(*TheGame, TheTicks) : "";
  return line.c_str();
}

int main(int argc, char** argv) {
  std::string play, timeDemo, language(GameLanguage);
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    (option == "--timedemo" ? timeDemo : option == "--language" ? language : play) = argv[i + 1];
  }
  // The page chooses the language: the browser's, its switch, or ?lang=.
  if (!HasLanguage(language)) language = GameLanguage;
  chdir("/data");

  Demo demo;
  const std::string& demoFile = timeDemo.empty() ? play : timeDemo;
  if (!demoFile.empty()) {
    try {
      demo = LoadDemo(demoFile);
    } catch (const DemoError& e) {
      zx_game_ended(e.what());
      return 2;
    }
  }

  // A time demo runs on the headless backend, as on the desktop; anything
  // else on the page.
  std::unique_ptr<Backend> base;
  HeadlessBackend* headless = nullptr;
  if (!timeDemo.empty()) {
    auto h = std::make_unique<HeadlessBackend>();
    h->SetTickMs(demo.TickMs);
    h->SetKeyScript(demo.Runs, true);
    headless = h.get();
    base = std::move(h);
  } else {
    base = MakeWebBackend({.TickMs = demoFile.empty() ? 15.625 : demo.TickMs});
  }
  std::unique_ptr<Backend> player;
  if (!play.empty()) player = std::make_unique<PlaybackBackend>(*base, demo.Runs);
  Backend& backend = player ? *player : *base;

  auto game = std::make_unique<Game>(backend, language);
  if (!demoFile.empty()) {
    game->SeedFixed = true;
    game->FixedSeed = demo.Seed;
  }
  TheGame = game.get();
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  TheTicks = Run(*game, backend, headless, status);
  if (!timeDemo.empty() && status == 0) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(GameHash(*game)));
    std::printf("ticks %lld\nseconds %.3f\nhash %s\n", TheTicks, seconds, hash);
    zx_time_demo_done(static_cast<double>(TheTicks), seconds, hash);
  } else {
    zx_game_ended(status ? "error" : !play.empty() ? "the demo has ended" : "the game has ended");
  }
  TheGame = nullptr;
  return status;
}
