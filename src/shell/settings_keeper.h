// What the player changes in the game (Alt+Enter, the volume keys, M, F5, a
// dragged window) kept in the settings file by a thread of its own: the
// game's thread only notes the change and goes on, so a slow disk or
// another program holding the file's lock never holds up a tick, and an
// ending signal still ends the game at once. The writer takes the newest
// values each time, so quick changes (M pressed twice) come to one write
// that ends with the last of them. What it could not write is said once a
// run for each reason ("…/settings.conf: is read-only"), not at every key.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/settings_record.h"

class SettingsKeeper {
 public:
  // How long the program's end waits for another program that holds the
  // file's lock before it says the last changes are not kept.
  static constexpr std::chrono::milliseconds ExitPatience{2000};

  // kept: the file's own values; before: the run's settings as the game
  // starts with them (the command line's over the file's).
  SettingsKeeper(std::string path, const Settings& kept, const Settings& before);
  // Finishes with ExitPatience.
  ~SettingsKeeper();
  SettingsKeeper(const SettingsKeeper&) = delete;
  SettingsKeeper& operator=(const SettingsKeeper&) = delete;

  // On the game's thread, with all the settings as they are now: notes
  // what changed for the writer and returns at once.
  void Changed(const Settings& now);
  // At the program's end: waits until what is noted is written, for
  // another program's lock no longer than patience (then it says the
  // changes are not kept), and lets the writer's thread end; a later
  // change starts it again. Called on the thread that calls Changed.
  void Finish(std::chrono::milliseconds patience);

 private:
  void Write();
  bool Pending() const;
  void SayOnce(const std::string& why);

  const std::string path_;
  std::mutex mutex_;  // guards what follows, up to the writer
  std::condition_variable wake_;
  Settings kept_, before_;
  std::vector<bool> pending_;  // by row of SettingRows: to be written
  bool finishing_ = false;
  std::chrono::steady_clock::time_point giveUpAt_;
  std::thread writer_;             // started by the first change
  std::vector<std::string> said_;  // the writer's own
};
