// The pictures, waves and keys of the main form.
#pragma once

#include <span>
#include <string_view>

#include "platform/components.h"
#include "platform/input_states.h"
#include "core/words.h"

struct PictureEntry {
  std::string_view Name;
  int Width, Height;
  bool Transparent;
  Pixel TransparentColor;
};

struct WaveEntry {
  std::string_view Name;
  int SampleRate, Bits;
  double Seconds;
};

std::span<const PictureEntry> ImageList1Entries();
std::span<const PictureEntry> ImageList2Entries();
std::span<const PictureEntry> ImageList3Entries();
std::span<const WaveEntry> WaveListEntries();
std::span<const KeyBinding> KeyMap();

// The three image lists, made once from the embedded pictures, with the
// pictures of words in the language given (a code of Languages()).
const DXImageList& ImageList1(std::string_view language = GameLanguage);
const DXImageList& ImageList2(std::string_view language = GameLanguage);
const DXImageList& ImageList3(std::string_view language = GameLanguage);
