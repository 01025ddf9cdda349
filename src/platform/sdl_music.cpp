// The music: one FluidSynth synthesiser, made once with its SoundFont
// loaded, plays into SDL2_mixer's music hook. Each piece gets a new MIDI
// player on that synthesiser, so starting a piece costs no SoundFont load
// and PlayMusic returns at once, as the game expects of its media player.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl_backend.h"

namespace {

// The small General MIDI SoundFont first: it keeps the program's memory low.
constexpr const char* SoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

bool FileExists(const char* path) { return std::ifstream(path).good(); }

std::uint32_t BigEndian(const std::uint8_t* p, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// A standard MIDI file: the header chunk, then at least one track chunk,
// every chunk within the file.
bool LooksLikeMidi(const std::vector<std::uint8_t>& bytes) {
  const std::size_t size = bytes.size();
  if (size < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) return false;
  const std::uint32_t headerLength = BigEndian(&bytes[4], 4);
  if (headerLength < 6 || headerLength > size - 8) return false;
  if (BigEndian(&bytes[8], 2) > 2 || BigEndian(&bytes[12], 2) == 0) return false;
  int tracks = 0;
  for (std::size_t at = 8 + headerLength; at < size;) {
    if (size - at < 8) return false;
    const std::uint32_t length = BigEndian(&bytes[at + 4], 4);
    if (length > size - at - 8) return false;
    if (std::memcmp(&bytes[at], "MTrk", 4) == 0) ++tracks;
    at += 8 + length;
  }
  return tracks > 0;
}

}  // namespace

struct SdlMusic {
  fluid_settings_t* Settings = nullptr;
  fluid_synth_t* Synth = nullptr;
  // The piece playing, or none. The sound device's thread reads it while
  // it renders, so it changes only under the lock.
  fluid_player_t* Player = nullptr;
  std::string Piece;  // the file the player plays
  std::mutex Lock;
  int Channels = 2;
  std::vector<std::int16_t> Stereo;  // for a mono sound device
  // Once the music has ended and its last notes have died away, the
  // synthesiser rests instead of rendering silence.
  long long QuietFrames = 0;
  long long RestAfterFrames = 0;
  std::set<std::string> Warned;  // files already reported as unplayable
  bool Loop = false;             // each piece starts again when it ends
  std::atomic<bool> Paused{false};  // the game is paused: the synthesiser renders nothing, the piece waits
  std::atomic<int> Volume{256};     // the player's volume, 256 for full

  ~SdlMusic() {
    if (Synth) Mix_HookMusic(nullptr, nullptr);  // waits for the sound device to let go
    if (Player) delete_fluid_player(Player);
    if (Synth) delete_fluid_synth(Synth);
    if (Settings) delete_fluid_settings(Settings);
  }
};

void SdlMusicCloser::operator()(SdlMusic* music) const { delete music; }

namespace {

// Runs on the sound device's thread: the next stretch of music.
void RenderMusic(void* data, Uint8* stream, int bytes) {
  SdlMusic& m = *static_cast<SdlMusic*>(data);
  if (m.Paused) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    return;
  }
  std::lock_guard<std::mutex> hold(m.Lock);
  const int frames = bytes / (2 * m.Channels);
  const bool playing = m.Player && fluid_player_get_status(m.Player) == FLUID_PLAYER_PLAYING;
  if (playing) {
    m.QuietFrames = 0;
  } else if (m.QuietFrames >= m.RestAfterFrames) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    return;
  } else {
    m.QuietFrames += frames;
  }
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  if (m.Channels >= 2) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    fluid_synth_write_s16(m.Synth, frames, out, 0, m.Channels, out, 1, m.Channels);
  } else {
    m.Stereo.resize(static_cast<std::size_t>(frames) * 2);
    fluid_synth_write_s16(m.Synth, frames, m.Stereo.data(), 0, 2, m.Stereo.data(), 1, 2);
    for (int i = 0; i < frames; ++i) out[i] = static_cast<std::int16_t>((m.Stereo[2 * i] + m.Stereo[2 * i + 1]) / 2);
  }
  // The player's volume, last, over the synthesiser's own gain.
  if (const int volume = m.Volume; volume < 256)
    for (int i = 0; i < frames * m.Channels; ++i) out[i] = static_cast<std::int16_t>(out[i] * volume / 256);
}

// Ends the piece that plays, at once. Call with the lock held.
void EndPiece(SdlMusic& m) {
  if (!m.Player) return;
  fluid_player_stop(m.Player);
  delete_fluid_player(m.Player);
  m.Player = nullptr;
  fluid_synth_all_sounds_off(m.Synth, -1);
  m.QuietFrames = m.RestAfterFrames;
}

void Warn(SdlMusic& m, const std::string& file, const std::string& what) {
  if (m.Warned.insert(file).second) std::cerr << "zorblix: music \"" << file << "\" " << what << ": it is left out\n";
}

}  // namespace

std::unique_ptr<SdlMusic, SdlMusicCloser> OpenMusic(bool soundOpen) {
  std::unique_ptr<SdlMusic, SdlMusicCloser> m(new SdlMusic);
  if (!soundOpen) return m;  // silent already, and said so
  const char* soundFont = nullptr;
  for (const char* path : SoundFonts)
    if (FileExists(path)) {
      soundFont = path;
      break;
    }
  if (!soundFont) {
    std::cerr << "zorblix: no General MIDI SoundFont (install timgm6mb-soundfont): the music stays silent\n";
    return m;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
    std::cerr << "zorblix: the sound device's format does not suit the music: the music stays silent\n";
    return m;
  }
  // FluidSynth's own messages would repeat ours; a failure is reported once, by us.
  for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);

  m->Settings = new_fluid_settings();
  fluid_settings_setnum(m->Settings, "synth.sample-rate", rate);
  // The pieces' loud passages peak near half of full scale: the mix has
  // room for the waves on top, and the limiter's make-up brings the music
  // up to where it is clearly heard beside them.
  fluid_settings_setnum(m->Settings, "synth.gain", 1.0);
  fluid_settings_setint(m->Settings, "synth.polyphony", 64);
  fluid_settings_setstr(m->Settings, "player.timing-source", "sample");  // the player keeps time with the rendering
  m->Synth = new_fluid_synth(m->Settings);
  if (!m->Synth || fluid_synth_sfload(m->Synth, soundFont, 1) == FLUID_FAILED) {
    std::cerr << "zorblix: the SoundFont " << soundFont << " cannot be loaded: the music stays silent\n";
    if (m->Synth) delete_fluid_synth(m->Synth), m->Synth = nullptr;
    return m;
  }
  m->Channels = channels;
  m->RestAfterFrames = rate * 2LL;  // reverb and released notes fade out well within two seconds
  m->QuietFrames = m->RestAfterFrames;
  Mix_HookMusic(RenderMusic, m.get());
  return m;
}

void PlayMidi(SdlMusic& m, const std::string& file) {
  if (!m.Synth) return;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::lock_guard<std::mutex> hold(m.Lock);
    EndPiece(m);
    Warn(m, file, "is missing");
    return;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::lock_guard<std::mutex> hold(m.Lock);
  // Like closing the media player's device: whatever played stops first.
  EndPiece(m);
  if (!LooksLikeMidi(bytes)) {
    Warn(m, file, "is not a MIDI file that can be played");
    return;
  }
  m.Player = new_fluid_player(m.Synth);
  if (!m.Player || fluid_player_add_mem(m.Player, bytes.data(), bytes.size()) != FLUID_OK ||
      fluid_player_set_loop(m.Player, m.Loop ? -1 : 1) != FLUID_OK || fluid_player_play(m.Player) != FLUID_OK) {
    if (m.Player) delete_fluid_player(m.Player), m.Player = nullptr;
    Warn(m, file, "cannot be played");
    return;
  }
  m.Piece = file;
}

std::string PlayingMidi(SdlMusic& m) {
  std::lock_guard<std::mutex> hold(m.Lock);
  const bool playing = m.Player && fluid_player_get_status(m.Player) == FLUID_PLAYER_PLAYING;
  return playing ? m.Piece : std::string();
}

void LoopMidi(SdlMusic& m, bool loop) {
  std::lock_guard<std::mutex> hold(m.Lock);
  m.Loop = loop;
}

void StopMidi(SdlMusic& m) {
  if (!m.Synth) return;
  std::lock_guard<std::mutex> hold(m.Lock);
  EndPiece(m);
}

void CloseMidi(SdlMusic& m) { StopMidi(m); }

void PauseMidi(SdlMusic& m, bool paused) { m.Paused = paused; }

void SetMidiVolume(SdlMusic& m, int percent) { m.Volume = percent * 256 / 100; }
