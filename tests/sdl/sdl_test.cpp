// The parts of the SDL backend that need no window: the sharp scaling, the
// picture's place in the window, the key map's scancodes, the mix's limiter,
// and the sounds and music on SDL's dummy sound device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/catalogue.h"
#include "empty_soundfont.h"
#include "file_faults.h"
#include "scratch_folder.h"
#include "formats/png.h"
#include "platform/embedded.h"
#include "platform/key_names.h"
#include "platform/port.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_music.h"
#include "platform/sdl/sdl_pad.h"
#include "platform/sdl/sdl_scale.h"
#include "platform/sdl/sdl_screenshot.h"

namespace {

Surface Checkerboard() {
  Surface s;
  for (int y = 0; y < Surface::Height; ++y)
    for (int x = 0; x < Surface::Width; ++x) s.Set(x, y, (x + y) % 2 ? Rgb(255, 0, 0) : Rgb(0, 0, 255));
  return s;
}

std::uint8_t Channel(Pixel p, int shift) { return static_cast<std::uint8_t>(p >> shift); }

// A screen pixel is a game pixel, or a mix of two neighbours, channel by channel between them.
bool Between(Pixel p, Pixel a, Pixel b) {
  for (int shift : {0, 8, 16}) {
    const int c = Channel(p, shift), lo = std::min(Channel(a, shift), Channel(b, shift)),
              hi = std::max(Channel(a, shift), Channel(b, shift));
    if (c < lo || c > hi) return false;
  }
  return (p >> 24) == 0;
}

TEST(SharpScaler, WholeFactorCopiesEveryGamePixel) {
  SharpScaler scaler;
  scaler.Resize(1280, 800);
  const Surface frame = Checkerboard();
  std::vector<std::uint32_t> out(1280 * 800, 0xDEADBEEF);
  scaler.Scale(frame.Data(), out.data(), 1280 * 4);
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1280; ++x) ASSERT_EQ(out[y * 1280 + x], frame.At(x / 4, y / 4)) << x << "," << y;
}

TEST(SharpScaler, AspectStretchMixesOnlyAtPixelEdges) {
  // 320 x 200 at 4:3 on a 1280 x 800 screen: each game pixel 3.33 screen pixels wide, 4 tall.
  SharpScaler scaler;
  scaler.Resize(1067, 800);
  const Surface frame = Checkerboard();
  std::vector<std::uint32_t> out(1067 * 800, 0xDEADBEEF);
  scaler.Scale(frame.Data(), out.data(), 1067 * 4);
  int mixed = 0;
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1067; ++x) {
      const Pixel p = out[y * 1067 + x];
      const int gx = x * 320 / 1067, gy = y / 4;
      const bool pure = p == frame.At(gx, gy);
      if (!pure) {
        ++mixed;
        const Pixel left = frame.At(std::max(gx - 1, 0), gy), right = frame.At(std::min(gx + 1, 319), gy);
        ASSERT_TRUE(Between(p, frame.At(gx, gy), left) || Between(p, frame.At(gx, gy), right)) << x << "," << y;
      }
    }
  EXPECT_GT(mixed, 0);
  // At most one mixed column between two game columns, none in a game column: the pixels stay sharp.
  EXPECT_LE(std::count_if(scaler.Columns.begin(), scaler.Columns.end(), [](auto& s) { return s.Weight > 0; }), 319);
  for (const SharpScaler::Step& s : scaler.Rows) EXPECT_EQ(s.Weight, 0);  // 800 = 4 x 200
  for (int gx = 0; gx < 320; ++gx) {
    int pure = 0;
    for (const SharpScaler::Step& s : scaler.Columns) pure += s.Weight == 0 && s.From == gx;
    EXPECT_GE(pure, 2) << gx;
  }
}

TEST(SharpScaler, WritesOnlyTheRowsThatChanged) {
  SharpScaler scaler;
  scaler.Resize(960, 720);  // 3.6 screen rows a game row: some rows mix two
  Surface frame = Checkerboard();
  std::vector<std::uint32_t> out(960 * 720, 0);
  scaler.Scale(frame.Data(), out.data(), 960 * 4);
  ASSERT_EQ(scaler.Bands.size(), 1u);
  EXPECT_EQ(scaler.Bands[0].Y0, 0);
  EXPECT_EQ(scaler.Bands[0].Y1, 720);

  // Nothing changed: nothing written.
  std::fill(out.begin(), out.end(), 0xDEADBEEF);
  scaler.Scale(frame.Data(), out.data(), 960 * 4);
  EXPECT_TRUE(scaler.Bands.empty());
  EXPECT_EQ(std::count(out.begin(), out.end(), 0xDEADBEEFu), 960 * 720);

  // One game pixel in row 50 changes: the screen rows showing row 50 (and
  // the mixed rows beside it) are written, and no other.
  frame.Set(100, 50, clWhite);
  scaler.Scale(frame.Data(), out.data(), 960 * 4);
  ASSERT_EQ(scaler.Bands.size(), 1u);
  for (int y = 0; y < 720; ++y) {
    const SharpScaler::Step& s = scaler.Rows[y];
    const bool shows50 = s.From == 50 || s.To == 50;
    const bool written = y >= scaler.Bands[0].Y0 && y < scaler.Bands[0].Y1;
    EXPECT_EQ(written, shows50) << y;
    EXPECT_EQ(out[y * 960] != 0xDEADBEEF, shows50) << y;
  }
  for (int y = 0; y < 720; ++y)
    if (scaler.Rows[y].From == 50 && scaler.Rows[y].Weight == 0) {
      EXPECT_EQ(out[y * 960 + 100 * 3 + 1], clWhite) << y;
    }
}

TEST(FitPicture, CentredAndLetterboxed) {
  struct Case {
    int W, H;
    bool Aspect;
    PictureRect Want;
  } cases[] = {
      {1280, 800, true, {106, 0, 1067, 800}},  // 4:3 on a 16:10 screen: bars left and right
      {1280, 800, false, {0, 0, 1280, 800}},   // square pixels fill a 16:10 screen
      {960, 720, true, {0, 0, 960, 720}},      // --scale 3
      {640, 400, false, {0, 0, 640, 400}},     // --scale 2 --no-aspect
      {1920, 1080, true, {240, 0, 1440, 1080}},
      {1000, 1000, true, {0, 125, 1000, 750}},  // a tall window: bars above and below
  };
  for (const Case& c : cases) {
    const PictureRect r = FitPicture(c.W, c.H, c.Aspect);
    EXPECT_EQ(r.X, c.Want.X) << c.W << "x" << c.H;
    EXPECT_EQ(r.Y, c.Want.Y) << c.W << "x" << c.H;
    EXPECT_EQ(r.W, c.Want.W) << c.W << "x" << c.H;
    EXPECT_EQ(r.H, c.Want.H) << c.W << "x" << c.H;
  }
}

TEST(Keys, EveryBoundKeyOfTheKeyMapHasAScancode) {
  for (const KeyBinding& binding : KeyMap())
    for (int key : binding.Keys)
      if (key != 0) {
        EXPECT_FALSE(ScancodesOfVirtualKey(key).empty()) << binding.Name << " key " << key;
      }
}

TEST(Keys, HeldScancodesSetTheirStates) {
  struct Case {
    SDL_Scancode Held;
    InputState Want;
  } cases[] = {
      {SDL_SCANCODE_K, KeyUp},          {SDL_SCANCODE_UP, KeyUp},
      {SDL_SCANCODE_KP_8, KeyUp},       // the pad's 8, or its up arrow without NumLock
      {SDL_SCANCODE_KP_2, KeyDown},     {SDL_SCANCODE_J, KeyDown},
      {SDL_SCANCODE_KP_4, KeyLeft},     {SDL_SCANCODE_H, KeyLeft},
      {SDL_SCANCODE_KP_6, KeyRight},    {SDL_SCANCODE_L, KeyRight},
      {SDL_SCANCODE_Z, KeySpace},       {SDL_SCANCODE_SPACE, KeySpace},
      {SDL_SCANCODE_RETURN, KeyEnter},  {SDL_SCANCODE_KP_ENTER, KeyEnter},
      {SDL_SCANCODE_ESCAPE, KeyEscape}, {SDL_SCANCODE_F1, KeyF1},
      {SDL_SCANCODE_F5, KeyF5},         {SDL_SCANCODE_F9, KeyF9},
      {SDL_SCANCODE_F11, KeyF11},       {SDL_SCANCODE_F12, KeyF12},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> pressed(SDL_NUM_SCANCODES, 0);
    pressed[c.Held] = 1;
    InputStates want;
    want.set(c.Want);
    EXPECT_EQ(StatesOfKeys(KeyMap(), pressed.data(), SDL_NUM_SCANCODES), want) << SDL_GetScancodeName(c.Held);
  }
  // Keys outside the map set nothing.
  std::vector<std::uint8_t> pressed(SDL_NUM_SCANCODES, 0);
  pressed[SDL_SCANCODE_A] = pressed[SDL_SCANCODE_F4] = pressed[SDL_SCANCODE_KP_5] = 1;
  EXPECT_TRUE(StatesOfKeys(KeyMap(), pressed.data(), SDL_NUM_SCANCODES).none());
}

// The limiter as the sound device drives it: blocks of 1024 frames at 44.1 kHz.
constexpr int Rate = 44100, Block = 1024;

// Runs samples (interleaved frames) through a limiter block by block; returns what comes out.
std::vector<std::int16_t> Limit(MixLimiter& limiter, std::vector<std::int16_t> samples, int channels) {
  const int frames = static_cast<int>(samples.size()) / channels;
  for (int at = 0; at < frames; at += Block)
    limiter.Process(samples.data() + at * channels, std::min(Block, frames - at), channels);
  return samples;
}

std::vector<std::int16_t> Sine(double amplitude, double hz, int frames, int channels) {
  std::vector<std::int16_t> v;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) v.push_back(static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * f / Rate))));
  return v;
}

int Peak(const std::vector<std::int16_t>& v) {
  int peak = 0;
  for (std::int16_t x : v) peak = std::max(peak, std::abs(static_cast<int>(x)));
  return peak;
}

TEST(MixLimiter, AQuietMixIsOnlyBroughtUp) {
  MixLimiter limiter(Rate);
  const auto in = Sine(10000, 440, Rate / 2, 2);  // twice that is still under the ceiling
  const auto out = Limit(limiter, in, 2);
  for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], 2 * in[i]) << i;
  EXPECT_EQ(limiter.Gain, 1.0);
}

TEST(MixLimiter, NoLoudMixPassesTheCeiling) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> anySample(-32768, 32767);
  std::vector<std::int16_t> noise(Rate * 2);
  for (std::int16_t& x : noise) x = static_cast<std::int16_t>(anySample(random));
  std::vector<std::int16_t> square;
  for (int f = 0; f < Rate; ++f) square.push_back(f / 50 % 2 ? 32767 : -32768);
  struct Case {
    const char* Name;
    std::vector<std::int16_t> Samples;
    int Channels;
  } cases[] = {
      {"full-scale noise, stereo", noise, 2},
      {"full-scale noise, mono", noise, 1},
      {"full-scale square, mono", square, 1},
      {"sine just over the ceiling", Sine(0.6 * 32767, 440, Rate, 2), 2},
      {"sine at full scale", Sine(32767, 3000, Rate, 2), 2},
  };
  for (const Case& c : cases) {
    MixLimiter limiter(Rate);
    const auto out = Limit(limiter, c.Samples, c.Channels);
    EXPECT_LE(Peak(out), MixLimiter::Ceiling) << c.Name;
    EXPECT_GE(Peak(out), 0.9 * MixLimiter::Ceiling) << c.Name << ": turned down further than it must";
  }
}

// A lone peak in quiet music: the gain glides down before it, and after it
// comes back to the make-up alone within a second.
TEST(MixLimiter, TheGainFallsBeforeAPeakAndRecoversAfter) {
  MixLimiter limiter(Rate);
  std::vector<std::int16_t> in(Rate, 1000);
  const int peakAt = 600;  // inside the first block
  in[peakAt] = 30000;
  const auto out = Limit(limiter, in, 1);
  EXPECT_LE(std::abs(out[peakAt]), MixLimiter::Ceiling);
  double before = 1.0;
  for (int f = 0; f < peakAt; ++f) {
    const double gain = out[f] / 2000.0;
    ASSERT_LE(before - gain, limiter.AttackStep + 0.001) << "the gain jumps at frame " << f;
    before = gain;
  }
  EXPECT_LT(out[peakAt - 1], 2000) << "the gain had not started to fall before the peak";
  EXPECT_LT(out[peakAt + Rate / 20], 2000) << "the gain came back at once after the peak";
  EXPECT_GE(out.back(), 1990) << "the gain is not back a second after the peak";
}

TEST(MixLimiter, BothChannelsGetTheSameGain) {
  MixLimiter limiter(Rate);
  std::vector<std::int16_t> in;
  for (int f = 0; f < Block; ++f) in.insert(in.end(), {static_cast<std::int16_t>(f % 2 ? 30000 : -30000), 3000});
  const auto out = Limit(limiter, in, 2);
  for (int f = Block / 2; f < Block; ++f) {
    const double left = std::abs(out[2 * f]) / 30000.0, right = out[2 * f + 1] / 3000.0;
    ASSERT_NEAR(left, right, 0.001) << "frame " << f;
  }
  EXPECT_LT(out[2 * (Block - 1) + 1], 6000) << "the quiet channel was not turned down with the loud one";
}

TEST(Keys, ThePortsKeysNeverReachTheGame) {
  struct Case {
    SDL_Scancode Key;
    int Modifiers;
    PortCommand Want;
  } cases[] = {
      {SDL_SCANCODE_RETURN, KMOD_LALT, PortCommand::FullScreen},
      {SDL_SCANCODE_KP_ENTER, KMOD_RALT, PortCommand::FullScreen},
      {SDL_SCANCODE_RETURN, KMOD_NONE, PortCommand::ToGame},  // Enter alone is the game's
      {SDL_SCANCODE_RETURN, KMOD_LCTRL, PortCommand::ToGame},
      {SDL_SCANCODE_F4, KMOD_LALT, PortCommand::Close},
      {SDL_SCANCODE_C, KMOD_RCTRL, PortCommand::Close},
      {SDL_SCANCODE_C, KMOD_NONE, PortCommand::ToGame},
      {SDL_SCANCODE_LEFT, KMOD_LALT, PortCommand::ToGame},
      {SDL_SCANCODE_P, KMOD_NONE, PortCommand::Pause},
      {SDL_SCANCODE_PAUSE, KMOD_NONE, PortCommand::Pause},
      {SDL_SCANCODE_KP_MINUS, KMOD_NONE, PortCommand::MusicDown},
      {SDL_SCANCODE_EQUALS, KMOD_LSHIFT, PortCommand::MusicUp},  // + is Shift and =
      {SDL_SCANCODE_RIGHTBRACKET, KMOD_NONE, PortCommand::EffectsUp},
      {SDL_SCANCODE_M, KMOD_NONE, PortCommand::Mute},
  };
  // No key of the game's key map is a key of the port.
  for (const KeyBinding& binding : KeyMap())
    for (int key : binding.Keys)
      for (int scancode : ScancodesOfVirtualKey(key))
        EXPECT_EQ(PortCommandOfKey(scancode, KMOD_NONE), PortCommand::ToGame) << binding.Name;
  for (const Case& c : cases)
    EXPECT_EQ(PortCommandOfKey(c.Key, c.Modifiers), c.Want) << SDL_GetScancodeName(c.Key) << " with " << c.Modifiers;
}

// The port's keys are one table for the desktop and the page: each row's
// SDL name is a key, the same key as its virtual-key code where the key map
// knows that code, and only the keys that act whatever the modifiers are
// kept from the settings' key bindings.
TEST(Keys, EachPortKeyNamesOneKey) {
  for (const PortKey& k : PortKeys()) {
    const SDL_Scancode scancode = SDL_GetScancodeFromName(std::string(k.SdlName).c_str());
    ASSERT_NE(scancode, SDL_SCANCODE_UNKNOWN) << k.SdlName;
    const auto known = ScancodesOfVirtualKey(k.VirtualKey);
    if (!known.empty()) EXPECT_NE(std::find(known.begin(), known.end(), scancode), known.end()) << k.SdlName;
  }
  for (int key : {0x50, 0x4D}) EXPECT_TRUE(IsPortKey(key)) << key;
  for (int key : {0x43, 0x0D, 0x73, 0x41}) EXPECT_FALSE(IsPortKey(key)) << key;
}

TEST(Keys, EveryKeyASettingCanNameHasAScancode) {
  for (const char* name : {"A", "Z", "0", "9", "F1", "F12", "Up", "Right", "Space", "Enter", "Tab", "Backspace",
                           "Insert", "Delete", "Home", "End", "PageUp", "PageDown", "Keypad0", "Keypad9"}) {
    const int key = VirtualKeyByName(name);
    ASSERT_NE(key, 0) << name;
    EXPECT_FALSE(ScancodesOfVirtualKey(key).empty()) << name;
  }
  for (const char* name : {"", "F0", "F13", "Keypad", "a", "Escape"}) EXPECT_EQ(VirtualKeyByName(name), 0) << name;
}

TEST(Keys, OneKeySetsTheStatesItIsBoundTo) {
  InputStates enter;
  enter.set(KeyEnter);
  EXPECT_EQ(StatesOfScancode(KeyMap(), SDL_SCANCODE_KP_ENTER), enter);
  InputStates up;
  up.set(KeyUp);
  EXPECT_EQ(StatesOfScancode(KeyMap(), SDL_SCANCODE_KP_8), up);
  EXPECT_TRUE(StatesOfScancode(KeyMap(), SDL_SCANCODE_P).none());
}

// Keys tapped as the window opens, taken from the events while the game
// shows its first picture and before its first poll gives the key map, are
// seen by that poll, once. The window must have the keyboard, which needs a
// real display: early_keys.sh runs this under a private X server.
TEST(Keys, TapsBeforeTheFirstPollAreSeenByIt) {
  if (!std::getenv("ZORBLIX_X_FOR_KEYS")) GTEST_SKIP() << "runs under a private X server (early_keys.sh)";
  const std::unique_ptr<Backend> backend = MakeSdlBackend(SdlOptions{});
  SDL_Window* window = SDL_GetWindowFromID(1);
  ASSERT_NE(window, nullptr);
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    SDL_PumpEvents();
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) break;
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the window never got the keyboard";
    SDL_Delay(10);
  }
  for (SDL_Scancode tapped : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_KP_8})
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.windowID = SDL_GetWindowID(window);
      event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.scancode = tapped;
      ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
  backend->Present(Surface{}, false);  // takes the events: the key map is not known yet
  InputStates want;
  want.set(KeyEscape).set(KeyUp);
  EXPECT_EQ(backend->PollInput(KeyMap()), want);
  EXPECT_TRUE(backend->PollInput(KeyMap()).none()) << "the taps were seen twice";
}

TEST(Screenshot, TheSurfaceEnlargedSharplyToFourByThreeInThePicturesFolder) {
  const TempFolder made("shots");
  const std::string folder = (made.path / "Pictures").string();
  const Surface frame = Checkerboard();
  std::string error;
  const std::time_t now = std::time(nullptr);
  const std::string first = SaveScreenshot(frame, true, folder, now, error);  // the folder is made
  ASSERT_FALSE(first.empty()) << error;
  const std::string second = SaveScreenshot(frame, false, folder, now, error);
  ASSERT_FALSE(second.empty()) << error;
  EXPECT_NE(first, second);  // the same second: a number tells them apart
  EXPECT_EQ(std::filesystem::path(first).parent_path(), folder);
  EXPECT_EQ(std::filesystem::path(first).extension(), ".png");

  Image shot;
  ASSERT_TRUE(ReadPng(first, shot, error)) << error;
  EXPECT_EQ(shot.Width, 1280);
  EXPECT_EQ(shot.Height, 960);
  // Game pixel (x, y) covers screen columns 4x .. 4x+3 and rows 4.8y .. : their middles are pure.
  for (int gy : {0, 57, 199})
    for (int gx : {0, 100, 319}) EXPECT_EQ(shot.Pixels[(gy * 48 / 10 + 2) * 1280 + gx * 4 + 1], frame.At(gx, gy)) << gx << "," << gy;
  ASSERT_TRUE(ReadPng(second, shot, error)) << error;
  EXPECT_EQ(shot.Height, 800);

  // Nowhere to put it: said, and nothing made.
  EXPECT_EQ(SaveScreenshot(frame, true, "", now, error), "");
  EXPECT_NE(error.find("no pictures folder"), std::string::npos);
}

class ScreenshotFolderTest : public testing::Test {
 protected:

  // The pictures in the folder, and whatever else lies there.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  const TempFolder made_{"shots"};
  const std::filesystem::path folder_ = made_.path;
  const Surface frame_ = Checkerboard();
  const std::time_t when_ = 1700000000;  // every picture of the test in one second
};

// Two programs saving into one folder in the same second (two threads
// here): every picture gets a name of its own, none replaces another, and
// the player's own file of such a name stays as it was.
TEST_F(ScreenshotFolderTest, PicturesOfOneSecondNeverReplaceEachOtherOrThePlayersFile) {
  char stamp[32];
  std::tm local{};
  localtime_r(&when_, &local);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  const std::filesystem::path mine = folder_ / ("zorblix-" + std::string(stamp) + "-3.png");
  std::ofstream(mine) << "mine";

  constexpr int Each = 12;
  std::vector<std::string> saved[2], errors[2];
  std::vector<std::thread> programs;
  for (int p = 0; p < 2; ++p)
    programs.emplace_back([&, p] {
      for (int i = 0; i < Each; ++i) {
        std::string error;
        const std::string path = SaveScreenshot(frame_, p == 0, folder_.string(), when_, error);
        (path.empty() ? errors[p] : saved[p]).push_back(path.empty() ? error : path);
      }
    });
  for (std::thread& t : programs) t.join();

  EXPECT_EQ(errors[0], std::vector<std::string>{});
  EXPECT_EQ(errors[1], std::vector<std::string>{});
  std::vector<std::string> all = saved[0];
  all.insert(all.end(), saved[1].begin(), saved[1].end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "one name said twice";
  EXPECT_EQ(Files().size(), 2 * Each + 1) << "a picture replaced, or a temporary file left";
  // Each program finds its own pictures as it saved them.
  for (int p = 0; p < 2; ++p)
    for (const std::string& path : saved[p]) {
      Image shot;
      std::string error;
      ASSERT_TRUE(ReadPng(path, shot, error)) << error;
      EXPECT_EQ(shot.Height, p == 0 ? 960 : 800) << path << " was replaced by the other program's";
    }
  std::ifstream in(mine);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
}

// A disk that fills: the system's reason and the picture's name, and
// nothing left behind.
TEST_F(ScreenshotFolderTest, APictureThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  std::string error, path;
  {
    FileSizeLimit full(4096);
    path = SaveScreenshot(frame_, true, folder_.string(), when_, error);
  }
  EXPECT_EQ(path, "");
  EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
  EXPECT_NE(error.find((folder_ / "zorblix-").string()), std::string::npos) << error;
  EXPECT_EQ(Files(), std::vector<std::string>{});
}

// PrintScreen hands the picture over: each is saved in turn, and the
// terminal is told where once it is there. Closing waits for them all.
// What a program killed while it saved left behind is swept first; what
// another program is writing now stays.
TEST_F(ScreenshotFolderTest, PicturesHandedOverAreSavedInTurnAndTold) {
  const std::string stale = "zorblix-0000-00-00-000000.png.part-" + std::to_string(EndedProgram()) + "-0";
  const std::string live = "zorblix-0000-00-00-000000.png.part-" + std::to_string(getppid()) + "-0";
  std::ofstream(folder_ / stale) << "half";
  std::ofstream(folder_ / live) << "half";
  setenv("XDG_PICTURES_DIR", folder_.c_str(), 1);
  testing::internal::CaptureStdout();
  {
    auto saver = OpenScreenshots();
    for (int i = 0; i < 3; ++i) QueueScreenshot(*saver, frame_, true);
  }
  const std::string said = testing::internal::GetCapturedStdout();
  unsetenv("XDG_PICTURES_DIR");
  std::vector<std::string> files = Files();
  ASSERT_EQ(files.size(), 4u) << said;
  EXPECT_EQ(files.front(), live);
  files.erase(files.begin());
  for (const std::string& name : files) {
    EXPECT_NE(said.find("zorblix: screenshot saved as " + (folder_ / name).string() + "\n"), std::string::npos) << said;
    Image shot;
    std::string error;
    EXPECT_TRUE(ReadPng((folder_ / name).string(), shot, error)) << error;
  }
}

// A player pressing PrintScreen faster than the pictures are saved loses
// none. Here thirty come at once while the saver is held at its line about
// the first one (as a terminal whose output is held with Ctrl+S holds it):
// every one waits its turn, none is refused, each gets a name of its own.
TEST_F(ScreenshotFolderTest, PicturesTakenFasterThanSavedAllWaitTheirTurn) {
  constexpr std::size_t Shots = 30;
  setenv("XDG_PICTURES_DIR", folder_.c_str(), 1);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    auto saver = OpenScreenshots();
    flockfile(stdout);  // the saver's first line waits here, and its picture still counts as waiting
    for (std::size_t i = 0; i < Shots; ++i) QueueScreenshot(*saver, Surface{}, true);
    funlockfile(stdout);
  }
  const std::string said = testing::internal::GetCapturedStdout();
  const std::string refused = testing::internal::GetCapturedStderr();
  unsetenv("XDG_PICTURES_DIR");
  EXPECT_EQ(refused, "");
  const std::vector<std::string> files = Files();
  EXPECT_EQ(files.size(), Shots) << said;
  for (const std::string& name : files)
    EXPECT_NE(said.find("zorblix: screenshot saved as " + (folder_ / name).string() + "\n"), std::string::npos) << said;
}

// Takes every waiting event, as the backend's pump does, handing the
// controllers theirs.
void PumpPads(SdlPads& pads) {
  SDL_Event event;
  SDL_GameControllerUpdate();
  while (SDL_PollEvent(&event)) HandlePadEvent(pads, event);
}

TEST(Gamepad, SteersLikeTheKeysAndComesAndGoesAtAnyTime) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  auto pads = OpenPads();
  EXPECT_EQ(PadCount(*pads), 0);
  // Plugged in while the game runs.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  PumpPads(*pads);
  ASSERT_EQ(PadCount(*pads), 1);
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);

  // A button held, or the left stick at a place (x, y), and the states it gives.
  struct Case {
    int Button;  // -1: none
    int X, Y;
    std::initializer_list<InputState> Want;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 0, {KeyUp}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 0, {KeyDown}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 0, {KeyLeft}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 0, {KeyRight}},
      {SDL_CONTROLLER_BUTTON_A, 0, 0, {KeyEnter}},
      {SDL_CONTROLLER_BUTTON_START, 0, 0, {KeyEnter}},
      {SDL_CONTROLLER_BUTTON_B, 0, 0, {KeyEscape}},
      {SDL_CONTROLLER_BUTTON_BACK, 0, 0, {KeyEscape}},
      {SDL_CONTROLLER_BUTTON_X, 0, 0, {}},
      {SDL_CONTROLLER_BUTTON_Y, 0, 0, {}},  // the pause button: the port's, never the game's
      {-1, -32768, 0, {KeyLeft}},                   // the stick all the way left
      {-1, StickDeadZone + 1000, 0, {KeyRight}},    // just past the dead zone
      {-1, StickDeadZone - 1000, 0, {}},            // just inside it: nothing
      {-1, 0, -StickDeadZone + 1000, {}},
      {-1, 0, 32767, {KeyDown}},
      {-1, -20000, -20000, {KeyLeft, KeyUp}},       // a diagonal holds both, as two keys would
  };
  for (const Case& c : cases) {
    if (c.Button >= 0) SDL_JoystickSetVirtualButton(stick, c.Button, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(c.X));
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(c.Y));
    PumpPads(*pads);
    InputStates want;
    for (InputState s : c.Want) want.set(s);
    EXPECT_EQ(PadStates(*pads), want) << "button " << c.Button << " stick " << c.X << "," << c.Y;
    if (c.Button >= 0) SDL_JoystickSetVirtualButton(stick, c.Button, 0);
  }
  EXPECT_EQ(StatesOfPadButton(SDL_CONTROLLER_BUTTON_A), StatesOfPadButton(SDL_CONTROLLER_BUTTON_START));
  // One button pauses, and it is none that the menu takes as Enter or Esc.
  int pausing = 0;
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    if (!IsPadPauseButton(button)) continue;
    ++pausing;
    EXPECT_TRUE(StatesOfPadButton(button).none()) << "button " << button;
  }
  EXPECT_EQ(pausing, 1);

  // Pulled out while a button is held: nothing is held any more.
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickClose(stick);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  PumpPads(*pads);
  EXPECT_EQ(PadCount(*pads), 0);
  EXPECT_TRUE(PadStates(*pads).none());
  pads.reset();
  SDL_Quit();
}

// Sound and music on SDL's dummy device, which needs no sound card.
class SoundTest : public testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  const TempFolder made_{"sdl-test"};
  const std::filesystem::path folder_ = made_.path;
};

// One note, a quarter long: the smallest MIDI file that plays.
const std::vector<std::uint8_t> OneNote = {
    'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,                    // format 0, one track
    'M', 'T', 'r', 'k', 0, 0, 0, 12, 0, 0x90, 60, 100, 96, 0x80, 60, 0,  // note on, note off
    0, 0xFF, 0x2F, 0};                                                     // end of track

TEST_F(SoundTest, OverlappingWavesGetMoreVoicesThanTheMixerStartsWith) {
  auto sound = OpenSound();
  ASSERT_TRUE(SoundIsOpen(*sound)) << SDL_GetError();
  ASSERT_TRUE(FindEmbedded("waves/1.wav")) << "the program carries no wave 1";
  for (int i = 0; i < 20; ++i) PlayWaveSound(*sound, 1);  // 3.9 s each: all still sounding
  EXPECT_EQ(Mix_Playing(-1), 20);
  EXPECT_GE(Mix_AllocateChannels(-1), 20);
  PlayWaveSound(*sound, 99);  // no such wave: nothing happens
  PlayWaveSound(*sound, -1);
  EXPECT_EQ(Mix_Playing(-1), 20);
}

TEST_F(SoundTest, APieceReplacesThePieceThatPlays) {
  auto sound = OpenSound();
  ASSERT_TRUE(SoundIsOpen(*sound)) << SDL_GetError();
  auto music = OpenMusic(true);
  const std::string first = Write("first.mid", OneNote);
  const std::string second = Write("second.mid", OneNote);
  PlayMidi(*music, first);
  EXPECT_EQ(PlayingMidi(*music), first);
  PlayMidi(*music, second);
  EXPECT_EQ(PlayingMidi(*music), second);
  StopMidi(*music);
  EXPECT_EQ(PlayingMidi(*music), "");
  PlayMidi(*music, first);
  CloseMidi(*music);
  EXPECT_EQ(PlayingMidi(*music), "");
}

// Waits up to the time given for the piece to end.
bool EndsWithin(SdlMusic& music, std::chrono::milliseconds most) {
  const auto until = std::chrono::steady_clock::now() + most;
  while (!PlayingMidi(music).empty()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// An eighth of silence: played once it ends (the player lets the synthesiser
// ring on for about two seconds first), looped it goes on long after that:
// past twice the time the piece took once, on this machine as busy as it is.
TEST_F(SoundTest, APiecePlaysOnceUnlessTheMusicLoops) {
  auto sound = OpenSound();
  ASSERT_TRUE(SoundIsOpen(*sound)) << SDL_GetError();
  auto music = OpenMusic(true);
  ASSERT_NE(MusicSoundFont(*music), "") << "install timgm6mb-soundfont";  // the times below count from a loaded SoundFont
  const std::string piece = Write("piece.mid", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,  // format 0, one track
                                                'M', 'T', 'r', 'k', 0, 0, 0, 4, 48, 0xFF, 0x2F, 0});  // an eighth, then its end
  const auto start = std::chrono::steady_clock::now();
  PlayMidi(*music, piece);
  ASSERT_TRUE(EndsWithin(*music, std::chrono::seconds(120))) << "the piece never ended";
  const auto once = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);

  LoopMidi(*music, true);
  PlayMidi(*music, piece);
  EXPECT_FALSE(EndsWithin(*music, 2 * once + std::chrono::seconds(1))) << "a looped piece ended";
  EXPECT_EQ(PlayingMidi(*music), piece);
}

TEST_F(SoundTest, MusicThatCannotPlayIsReportedOnceByNameAndTheGameGoesOn) {
  auto sound = OpenSound();
  ASSERT_TRUE(SoundIsOpen(*sound)) << SDL_GetError();
  auto music = OpenMusic(true);
  const std::string good = Write("good.mid", OneNote);
  const std::string cut = Write("cut.mid", std::vector<std::uint8_t>(OneNote.begin(), OneNote.end() - 6));
  const std::string text = Write("text.mid", {'h', 'e', 'l', 'l', 'o', '\n'});
  const std::string missing = (folder_ / "missing.mid").string();
  // A folder or a link to an endless device in a piece's place: neither may
  // throw out of the music nor be read without end.
  const std::string folder = (folder_ / "folder.mid").string();
  std::filesystem::create_directory(folder);
  const std::string endless = (folder_ / "endless.mid").string();
  std::filesystem::create_symlink("/dev/zero", endless);

  testing::internal::CaptureStderr();
  PlayMidi(*music, good);
  const std::string quiet = testing::internal::GetCapturedStderr();
  EXPECT_EQ(quiet, "");

  for (const std::string& file : {missing, cut, text, folder, endless}) {
    testing::internal::CaptureStderr();
    PlayMidi(*music, file);
    PlayMidi(*music, file);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(file), std::string::npos) << said;
    EXPECT_EQ(said.find(file), said.rfind(file)) << "reported twice: " << said;
  }
  StopMidi(*music);
  CloseMidi(*music);
  PlayMidi(*music, good);
}

// The SoundFont loads while the game starts: what is asked for meanwhile
// plays once it is in, and what was stopped meanwhile does not.
TEST_F(SoundTest, APieceAskedForWhileTheSoundFontLoadsPlaysWhenItIsIn) {
  auto sound = OpenSound();
  ASSERT_TRUE(SoundIsOpen(*sound)) << SDL_GetError();
  const std::string piece = Write("piece.mid", OneNote);
  for (bool stopped : {false, true}) {
    auto music = OpenMusic(true);
    PlayMidi(*music, piece);
    EXPECT_EQ(PlayingMidi(*music), piece);
    if (stopped) StopMidi(*music);
    ASSERT_NE(MusicSoundFont(*music), "") << "install timgm6mb-soundfont";
    EXPECT_EQ(PlayingMidi(*music), stopped ? "" : piece);
  }
}

// A SoundFont's chunks are looked over before it is given to the
// synthesiser: one cut short or broken is refused with what is wrong.
TEST_F(SoundTest, ASoundFontCutShortOrBrokenInItsChunksIsRefused) {
  std::ifstream in("/usr/share/sounds/sf2/TimGM6mb.sf2", std::ios::binary);
  const std::vector<std::uint8_t> real{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(real.size(), 2u << 20) << "install timgm6mb-soundfont";
  auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(real.begin(), real.begin() + static_cast<long>(size)); };
  std::vector<std::uint8_t> pastItsEnd = EmptySoundFont();
  pastItsEnd[16] = 0xFF;  // the LIST of the information claims more than the file holds
  const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> cases = {
      {real, ""},
      {EmptySoundFont(), ""},  // whole: only the synthesiser finds nothing in it
      {cut(1024), "is cut short (1024 of its " + std::to_string(real.size()) + " bytes)"},
      {cut(1 << 20), "is cut short (1048576 of its"},
      {cut(real.size() - 1), "is cut short"},
      {cut(11), "is not a SoundFont"},
      {{'h', 'e', 'l', 'l', 'o', '\n'}, "is not a SoundFont"},
      {pastItsEnd, "is broken (a chunk runs past its end)"},
      {EmptySoundFont(75), "is broken (its table phdr is missing or not whole)"},
      {EmptySoundFont(0), "is broken (its table phdr is missing or not whole)"},
      {EmptySoundFont(76, false), "is broken (its information, samples or presets are missing)"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string why = WhyNotASoundFont(Write("case.sf2", cases[i].first));
    if (cases[i].second.empty())
      EXPECT_EQ(why, "") << "case " << i;
    else
      EXPECT_EQ(why.rfind(cases[i].second, 0), 0u) << "case " << i << ": " << why;
  }
}

// Which SoundFont the music takes, and what is said about those it cannot.
TEST_F(SoundTest, TheSoundFontIsTheFirstOfTheOrderThatLoads) {
  const std::string small = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  ASSERT_TRUE(std::filesystem::exists(small)) << "install timgm6mb-soundfont";
  auto font = [&](const std::string& name) {
    std::filesystem::create_symlink(small, folder_ / name);
    return (folder_ / name).string();
  };
  const std::string named = font("named.sf2"), listed = font("listed.sf2"), system = font("system.sf3");
  // A SoundFont's first words with nothing after them, and a file that is no SoundFont at all.
  const std::string broken = Write("broken.sf2", {'R', 'I', 'F', 'F', 40, 0, 0, 0, 's', 'f', 'b', 'k', 'L', 'I', 'S', 'T'});
  const std::string text = Write("text.sf2", {'h', 'e', 'l', 'l', 'o', '\n'});
  const std::string empty = Write("empty.sf2", EmptySoundFont());
  const std::string missing = (folder_ / "missing.sf2").string();
  const std::string folder = (folder_ / "folder.sf2").string();
  std::filesystem::create_directory(folder);
  // A name holding a terminal's commands (to retitle it): shown escaped.
  const std::string hostile = (folder_ / "\x1b]0;owned\x07.sf2").string();

  struct Case {
    const char* what;
    SoundFontPlaces places;
    std::string chosen;                  // "" for none: the music stays silent
    std::vector<std::string> said;       // in what the program says, in this order
    std::vector<std::string> notSaid;
    bool error = false;                  // the program stops at once
    std::string failure = "";            // the program stops once the loader has found this out
  };
  const std::vector<Case> cases = {
      {"the option before all", {named, broken + ":" + listed, {system}}, named, {}, {broken}},
      {"the option missing", {missing, listed, {system}}, "", {missing, "cannot be opened"}, {}, true},
      {"the option no SoundFont", {text, listed, {system}}, "", {text, "not a SoundFont"}, {}, true},
      {"the option a folder", {folder, listed, {system}}, "", {folder, "is a folder"}, {}, true},
      {"the option cut short", {broken, listed, {system}}, "", {broken, "is cut short"}, {listed, system}, true},
      // Whole in its chunks, so only the loader finds it out: the program is
      // told, and the synthesiser's own messages stay off the terminal.
      {"the option empty inside", {empty, listed, {system}}, "", {}, {}, false, "not a SoundFont that can be played"},
      {"the environment, past what it lists in vain",
       {"", missing + "::" + folder + ":" + broken + ":" + listed, {system}},
       listed,
       {missing, "SDL_SOUNDFONTS", folder, "is a folder", broken, "SDL_SOUNDFONTS", "trying the next"},
       {system}},
      {"the default alternative", {"", "", {missing, system}}, system, {}, {missing}},
      {"the settings' choice before the environment", {"", listed, {system}, named}, named, {}, {listed}},
      {"the option before the settings' choice", {named, "", {system}, text}, named, {}, {text}},
      {"the settings' choice no SoundFont: the next", {"", listed, {system}, text}, listed,
       {text, "(from the settings file)", "trying the next"}, {}},
      {"the last of the system's after a broken one", {"", "", {broken, missing, system}}, system, {broken, "trying the next"}, {missing}},
      {"none", {"", missing + ":" + text, {broken}}, "", {missing, text, broken, "music stays silent"}, {}},
      {"the option's name holding a terminal's commands", {hostile, listed, {system}}, "",
       {"\\x1b]0;owned\\x07.sf2", "cannot be opened"}, {"\x1b", "\x07"}, true},
      {"the environment's name holding a terminal's commands", {"", hostile + ":" + listed, {system}}, listed,
       {"\\x1b]0;owned\\x07.sf2", "trying the next"}, {"\x1b", "\x07"}},
  };
  auto sound = OpenSound();
  ASSERT_TRUE(SoundIsOpen(*sound)) << SDL_GetError();
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    std::string chosen, error, failure;
    try {
      auto music = OpenMusic(true, c.places);
      chosen = MusicSoundFont(*music);
      failure = MusicFailure(*music);
    } catch (const SoundFontError& e) {
      error = e.what();
    }
    const std::string said = error + testing::internal::GetCapturedStderr();
    EXPECT_EQ(chosen, c.chosen) << c.what;
    EXPECT_EQ(!error.empty(), c.error) << c.what << ": " << said;
    EXPECT_EQ(failure.empty(), c.failure.empty()) << c.what << ": " << failure;
    EXPECT_NE(failure.find(c.failure), std::string::npos) << c.what << ": " << failure;
    std::size_t at = 0;
    for (const std::string& words : c.said) {
      at = said.find(words, at);
      ASSERT_NE(at, std::string::npos) << c.what << ": \"" << words << "\" not in order in: " << said;
    }
    for (const std::string& words : c.notSaid) EXPECT_EQ(said.find(words), std::string::npos) << c.what << ": " << said;
    if (c.said.empty()) {
      EXPECT_EQ(said, "") << c.what;
    }
  }
}

}  // namespace
