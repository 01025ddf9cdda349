// The components of the main form, as the game uses them: the drawing
// surface with its canvas, the image lists, the keyboard, the waves, the
// media player and the application. Each forwards to the backend what only
// a backend can do.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/input_states.h"
#include "platform/surface.h"

// Named pictures, drawn by number.
struct DXImageList {
  std::vector<std::string> Names;
  std::vector<Picture> Items;

  int Count() const { return static_cast<int>(Items.size()); }
};

enum class BrushStyle { Solid, Clear };

// The canvas settings belong to the surface and persist from one routine to
// the next: a routine that sets none of them draws with what the last one left.
struct CanvasSettings {
  Pixel FontColor = clBlack;
  int FontSize = 8;
  BrushStyle Brush = BrushStyle::Solid;
  Pixel BrushColor = clWhite;
};

class DXDraw {
 public:
  explicit DXDraw(Backend& backend) : backend_(backend) {}

  void DrawImage(const DXImageList& list, int i, int x, int y);
  void FillBlack();
  void Present();
  void SetWaitForVBlank(bool on) { waitForVBlank_ = on; }
  bool WaitForVBlank() const { return waitForVBlank_; }

  void SetFontColor(Pixel colour) { Canvas.FontColor = colour; }
  void SetFontSize(int points) { Canvas.FontSize = points; }
  void SetBrushStyle(BrushStyle style) { Canvas.Brush = style; }
  void SetBrushColor(Pixel colour) { Canvas.BrushColor = colour; }
  // Text with the top-left corner of its first character cell at (x, y).
  void DrawText(int x, int y, std::string_view text);
  // x1 <= x < x2, y1 <= y < y2: the border with the black pen, the inside with the brush.
  void FillRect(int x1, int y1, int x2, int y2);
  // The ellipse inscribed in the box, filled with the brush, outlined with the pen.
  void FillEllipse(int x1, int y1, int x2, int y2);
  void ReleaseCanvas() {}

  ::Surface Surface;
  CanvasSettings Canvas;
  int Presents = 0;
  // When set, told every text written: the tests read the words on the screen by it.
  std::function<void(std::string_view)> TextDrawn;

 private:
  Backend& backend_;
  bool waitForVBlank_ = false;
};

class DXInput {
 public:
  DXInput(Backend& backend, std::span<const KeyBinding> keyMap) : backend_(backend), keyMap_(keyMap) {}

  void PollKeys() { States = backend_.PollInput(keyMap_); }
  bool IsSet(InputState s) const { return States[s]; }

  InputStates States;

 private:
  Backend& backend_;
  std::span<const KeyBinding> keyMap_;
};

class DXWaveList {
 public:
  explicit DXWaveList(Backend& backend) : backend_(backend) {}
  void PlayWave(int i) { backend_.PlayWave(i); }

 private:
  Backend& backend_;
};

class MediaPlayer {
 public:
  explicit MediaPlayer(Backend& backend) : backend_(backend) {}
  void PlayMusic(const std::string& file) { backend_.PlayMusic(file); }
  void StopMusic() { backend_.StopMusic(); }
  void CloseMusic() { backend_.CloseMusic(); }

 private:
  Backend& backend_;
};

// The application object: the menu's quit entry asks it to terminate, and
// the program ends once the tick that asked has finished.
struct Application {
  bool Terminated = false;
  void Terminate() { Terminated = true; }
};

// The game's one random generator: the same sequence on every machine for
// the same seed. Random(n) is uniform on 0 .. n - 1.
class RandomGenerator {
 public:
  void Seed(std::uint64_t seed);
  int Random(int n);
  std::uint64_t State() const { return state_; }

 private:
  std::uint64_t state_ = 0x853c49e6748fea9bULL;
};
