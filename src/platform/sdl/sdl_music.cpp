// The music: one FluidSynth synthesiser, made once with its SoundFont
// loaded, plays into SDL2_mixer's music hook. Each piece gets a new MIDI
// player on that synthesiser, so starting a piece costs no SoundFont load
// and PlayMusic returns at once, as the game expects of its media player.
// The SoundFont is loaded while the game starts, so a large one does not
// hold back the first picture; a piece asked for before it is ready starts
// as soon as it is.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>
#include <glib.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "formats/text.h"
#include "platform/port.h"
#include "platform/sdl/sdl_music.h"
#include "platform/tell.h"
#include "platform/user_files.h"

namespace {

// Far above any piece of the game (a few kilobytes each).
constexpr std::size_t MaxMidiBytes = 16 << 20;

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
  // Set, under the lock, once the loader has the SoundFont in it.
  fluid_synth_t* Synth = nullptr;
  std::thread Loader;
  std::atomic<bool> Silent{true};  // no music will come: no sound device, no SoundFont
  // Set, with Failure under the lock, when the SoundFont named on the
  // command line did not load: the program ends with it.
  std::atomic<bool> Failed{false};
  std::atomic<bool> Loading{false};  // the loader runs; cleared after Failed is set
  std::string Failure;
  std::string Pending;             // a piece asked for while the SoundFont loads
  std::vector<std::uint8_t> PendingBytes;
  // The piece playing, or none. The sound device's thread reads it while
  // it renders, so it changes only under the lock.
  fluid_player_t* Player = nullptr;
  std::string SoundFont;  // the file the synthesiser plays with
  std::string Piece;      // the file the player plays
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
    if (Loader.joinable()) Loader.join();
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
  m.Pending.clear();
  if (!m.Player) return;
  fluid_player_stop(m.Player);
  delete_fluid_player(m.Player);
  m.Player = nullptr;
  fluid_synth_all_sounds_off(m.Synth, -1);
  m.QuietFrames = m.RestAfterFrames;
}

void Warn(SdlMusic& m, const std::string& file, const std::string& what) {
  if (m.Warned.insert(file).second) Tell("music \"" + ShownPath(file) + "\" " + what + ": it is left out");
}

// Starts a piece read whole from its file. Call with the lock held.
void StartPiece(SdlMusic& m, const std::string& file, const std::vector<std::uint8_t>& bytes) {
  m.Player = new_fluid_player(m.Synth);
  if (!m.Player || fluid_player_add_mem(m.Player, bytes.data(), bytes.size()) != FLUID_OK ||
      fluid_player_set_loop(m.Player, m.Loop ? -1 : 1) != FLUID_OK || fluid_player_play(m.Player) != FLUID_OK) {
    if (m.Player) delete_fluid_player(m.Player), m.Player = nullptr;
    Warn(m, file, "cannot be played");
    return;
  }
  m.Piece = file;
}

}  // namespace

std::vector<SoundFontChoice> SoundFontOrder(const SoundFontPlaces& places) {
  if (!places.Named.empty()) return {{places.Named, SoundFontChoice::Named}};
  std::vector<SoundFontChoice> order;
  if (!places.Chosen.empty()) order.push_back({places.Chosen, SoundFontChoice::Chosen});
  // SDL's own convention: a list of files, separated by colons.
  for (std::size_t at = 0; at <= places.Environment.size();) {
    std::size_t end = places.Environment.find(':', at);
    if (end == std::string::npos) end = places.Environment.size();
    if (end > at) order.push_back({places.Environment.substr(at, end - at), SoundFontChoice::Environment});
    at = end + 1;
  }
  for (const std::string& path : places.System) order.push_back({path, SoundFontChoice::System});
  return order;
}

namespace {

std::uint32_t LittleEndian(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(p[i]);
  return v;
}

// The tables of a SoundFont's presets and instruments, each a whole number
// of records of this size, the last record of each closing the list.
struct PresetTable {
  const char* Id;
  std::uint32_t RecordBytes;
};
constexpr PresetTable PresetTables[] = {{"phdr", 38}, {"pbag", 4}, {"pmod", 10}, {"pgen", 4}, {"inst", 22},
                                        {"ibag", 4},  {"imod", 10}, {"igen", 4}, {"shdr", 46}};

// One chunk: its four letters, where its contents begin and how long they are.
struct Chunk {
  std::string Id;
  std::uint64_t At = 0, Size = 0;
};

// Far more chunks than any part of a SoundFont has (the presets have nine).
constexpr std::size_t MostChunks = 256;

// The chunks from `from` to `end`, each within it; false when one runs past it.
bool ReadChunks(std::ifstream& in, std::uint64_t from, std::uint64_t end, std::vector<Chunk>& chunks) {
  for (std::uint64_t at = from; at < end;) {
    char head[8];
    if (end - at < 8 || chunks.size() == MostChunks || !in.seekg(static_cast<std::streamoff>(at)).read(head, 8)) return false;
    Chunk c{std::string(head, 4), at + 8, LittleEndian(head + 4)};
    if (c.Size > end - c.At) return false;
    chunks.push_back(c);
    at = c.At + c.Size + (c.Size & 1);  // chunks begin at even places
  }
  return true;
}

}  // namespace

std::string WhyNotASoundFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::string("cannot be read (") + std::strerror(errno) + ")";
  const std::uint64_t fileSize = static_cast<std::uint64_t>(in.tellg());
  char head[12] = {};
  if (!in.seekg(0).read(head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "sfbk", 4) != 0)
    return "is not a SoundFont";
  const std::uint64_t riffEnd = 8 + std::uint64_t{LittleEndian(head + 4)};
  if (riffEnd > fileSize)
    return "is cut short (" + std::to_string(fileSize) + " of its " + std::to_string(riffEnd) + " bytes)";
  std::vector<Chunk> top;
  if (!ReadChunks(in, 12, riffEnd, top)) return "is broken (a chunk runs past its end)";
  // Each of the three parts is a LIST of its own kind.
  auto part = [&](const char* kind, std::vector<Chunk>& inside) {
    for (const Chunk& c : top) {
      char type[4];
      if (c.Id == "LIST" && c.Size >= 4 && in.seekg(static_cast<std::streamoff>(c.At)).read(type, 4) &&
          std::memcmp(type, kind, 4) == 0)
        return ReadChunks(in, c.At + 4, c.At + c.Size, inside);
    }
    return false;
  };
  std::vector<Chunk> info, samples, presets;
  if (!part("INFO", info) || !part("sdta", samples) || !part("pdta", presets))
    return "is broken (its information, samples or presets are missing)";
  for (const PresetTable& table : PresetTables) {
    bool whole = false;
    for (const Chunk& c : presets)
      if (c.Id == table.Id) whole = c.Size >= table.RecordBytes && c.Size % table.RecordBytes == 0;
    if (!whole) return std::string("is broken (its table ") + table.Id + " is missing or not whole)";
  }
  return "";
}

namespace {

// FluidSynth, and the library it reads other instrument files with, tell
// of a failed SoundFont in their own words on the terminal ("** CRITICAL **");
// the program says it once, in its own. ZORBLIX_SYNTH_LOG=1 lets them speak.
void QuietSynthesiser() {
  if (const char* log = std::getenv("ZORBLIX_SYNTH_LOG"); log && *log && std::strcmp(log, "0") != 0) return;
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
  g_log_set_handler(nullptr, static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                    [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
}

// Why the file of a SoundFont cannot go to the synthesiser, "" when it can;
// absent when there is no file to read at all.
std::string LookOverSoundFont(const std::string& path, bool& absent) {
  // A folder, a device or a pipe in a SoundFont's place is passed over like
  // a missing file, never read.
  const FileError why = WhyNotARegularFile(path);
  absent = static_cast<bool>(why);
  return why ? "cannot be opened (" + why.What + ")" : WhyNotASoundFont(path);
}

// Loads the first SoundFont of the order that can be, into the synthesiser.
// What cannot be loaded is said: a missing file of the system's is no news,
// a named one stops the program.
std::string LoadSoundFont(fluid_synth_t* synth, const std::vector<SoundFontChoice>& order) {
  std::set<std::filesystem::path> tried;  // the default alternatives often point at one file
  for (const SoundFontChoice& choice : order) {
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::weakly_canonical(choice.Path, ec);
    if (!tried.insert(ec ? std::filesystem::path(choice.Path) : file).second) continue;
    // The one named on the command line was looked over before the game started.
    bool absent = false;
    std::string why = choice.Source == SoundFontChoice::Named ? "" : LookOverSoundFont(choice.Path, absent);
    if (absent && choice.Source == SoundFontChoice::System) continue;
    if (why.empty() && fluid_synth_sfload(synth, choice.Path.c_str(), 1) == FLUID_FAILED)
      why = "is not a SoundFont that can be played";
    if (why.empty()) return choice.Path;
    if (choice.Source == SoundFontChoice::Named) throw SoundFontError("the SoundFont " + ShownPath(choice.Path) + " " + why);
    Tell("the SoundFont " + ShownPath(choice.Path) +
         (choice.Source == SoundFontChoice::Environment ? " (from SDL_SOUNDFONTS) "
          : choice.Source == SoundFontChoice::Chosen    ? " (from the settings file) "
                                                        : " ") +
         why + ": trying the next");
  }
  return "";
}

// Runs on a thread of its own while the game starts: makes the synthesiser,
// loads the SoundFont, and starts the piece asked for meanwhile.
void LoadMusic(SdlMusic& m, const std::vector<SoundFontChoice>& order) {
  fluid_synth_t* synth = new_fluid_synth(m.Settings);
  std::string soundFont;
  try {
    if (synth) soundFont = LoadSoundFont(synth, order);
    if (soundFont.empty())
      Tell("no General MIDI SoundFont (install timgm6mb-soundfont): the music stays silent");
  } catch (const SoundFontError& e) {
    // The game is running by now: the backend ends it at its next call.
    std::lock_guard<std::mutex> hold(m.Lock);
    m.Failure = e.what();
    m.Failed = true;
  }
  if (soundFont.empty()) {
    if (synth) delete_fluid_synth(synth);
    m.Silent = true;
    std::lock_guard<std::mutex> hold(m.Lock);
    m.Pending.clear();
    return;
  }
  {
    std::lock_guard<std::mutex> hold(m.Lock);
    m.Synth = synth;
    m.SoundFont = soundFont;
    const std::string pending = m.Pending;
    m.Pending.clear();
    if (!pending.empty()) StartPiece(m, pending, m.PendingBytes);
  }
  Mix_HookMusic(RenderMusic, &m);
}

}  // namespace

std::unique_ptr<SdlMusic, SdlMusicCloser> OpenMusic(bool soundOpen, const SoundFontPlaces& places) {
  std::unique_ptr<SdlMusic, SdlMusicCloser> m(new SdlMusic);
  if (!soundOpen) return m;  // silent already, and said so
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
    Tell("the sound device's format does not suit the music: the music stays silent");
    return m;
  }
  QuietSynthesiser();

  m->Settings = new_fluid_settings();
  fluid_settings_setnum(m->Settings, "synth.sample-rate", rate);
  // The pieces' loud passages peak near half of full scale: the mix has
  // room for the waves on top, and the limiter's make-up brings the music
  // up to where it is clearly heard beside them.
  fluid_settings_setnum(m->Settings, "synth.gain", SoundMix::SynthGain);
  fluid_settings_setint(m->Settings, "synth.polyphony", SoundMix::SynthVoices);
  // Only the instruments that play are read from the SoundFont, so a large
  // one does not fill the memory with samples the pieces never use.
  fluid_settings_setint(m->Settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setstr(m->Settings, "player.timing-source", "sample");  // the player keeps time with the rendering
  m->Channels = channels;
  m->RestAfterFrames = rate * 2LL;  // reverb and released notes fade out well within two seconds
  m->QuietFrames = m->RestAfterFrames;
  // The loader may run after the program has moved into its data folder:
  // it gets every file by its full path.
  std::vector<SoundFontChoice> order = SoundFontOrder(places);
  for (SoundFontChoice& choice : order) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(choice.Path, ec);
    if (!ec) choice.Path = full.string();
  }
  // A SoundFont named on the command line that is not there, is no
  // SoundFont at all or is cut short stops the program before anything
  // shows: its chunks are looked over here, which takes no time, while
  // what they hold is read by the loader.
  if (bool absent = false; !places.Named.empty())
    if (const std::string why = LookOverSoundFont(places.Named, absent); !why.empty())
      throw SoundFontError("the SoundFont " + ShownPath(places.Named) + " " + why);
  m->Silent = false;
  m->Loading = true;
  m->Loader = std::thread([&music = *m, order] {
    LoadMusic(music, order);
    music.Loading = false;
  });
  return m;
}

std::string MusicSoundFont(SdlMusic& m) {
  if (m.Loader.joinable()) m.Loader.join();
  return m.SoundFont;
}

bool MusicLoading(SdlMusic& m) { return m.Loading; }

std::string MusicFailure(SdlMusic& m) {
  if (!m.Failed) return "";
  std::lock_guard<std::mutex> hold(m.Lock);
  return m.Failure;
}


void PlayMidi(SdlMusic& m, const std::string& file) {
  if (m.Silent) return;
  // A folder, a device or a huge file in the piece's place is left out like a bad piece.
  std::string text;
  FileError why;
  const bool read = ReadUserFile(file, MaxMidiBytes, text, why);
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  std::lock_guard<std::mutex> hold(m.Lock);
  // Like closing the media player's device: whatever played stops first.
  EndPiece(m);
  if (!read) {
    Warn(m, file, why.Fault == FileFault::Missing ? "is missing" : why.What);
    return;
  }
  if (!LooksLikeMidi(bytes)) {
    Warn(m, file, "is not a MIDI file that can be played");
    return;
  }
  if (!m.Synth) {
    m.Pending = file;  // it starts when the SoundFont is in
    m.PendingBytes = bytes;
    return;
  }
  StartPiece(m, file, bytes);
}

std::string PlayingMidi(SdlMusic& m) {
  std::lock_guard<std::mutex> hold(m.Lock);
  const bool playing = m.Player && fluid_player_get_status(m.Player) == FLUID_PLAYER_PLAYING;
  return playing ? m.Piece : m.Pending;
}

void LoopMidi(SdlMusic& m, bool loop) {
  std::lock_guard<std::mutex> hold(m.Lock);
  m.Loop = loop;
}

void StopMidi(SdlMusic& m) {
  if (m.Silent) return;
  std::lock_guard<std::mutex> hold(m.Lock);
  EndPiece(m);
}

void CloseMidi(SdlMusic& m) { StopMidi(m); }

void PauseMidi(SdlMusic& m, bool paused) { m.Paused = paused; }

void SetMidiVolume(SdlMusic& m, int percent) { m.Volume = percent * 256 / 100; }
