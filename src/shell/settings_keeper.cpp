// The settings file's writer thread: see settings_keeper.h.
#include "shell/settings_keeper.h"

#include <algorithm>
#include <utility>

#include "platform/tell.h"
#include "platform/user_files.h"
#include "shell/settings.h"

namespace {

// How often the writer looks again while another program holds the file's lock.
constexpr std::chrono::milliseconds LockRetry{50};

}  // namespace

SettingsKeeper::SettingsKeeper(std::string path, const Settings& kept, const Settings& before)
    : path_(std::move(path)), kept_(kept), before_(before), pending_(SettingRows.size(), false) {}

SettingsKeeper::~SettingsKeeper() { Finish(ExitPatience); }

void SettingsKeeper::Changed(const Settings& now) {
  {
    const std::lock_guard hold(mutex_);
    for (const SettingRow* row : TakeChangedSettings(before_, now, kept_))
      pending_[static_cast<std::size_t>(row - SettingRows.data())] = true;
    before_ = now;
    // A run that changes nothing has no writer.
    if (!writer_.joinable() && Pending()) {
      finishing_ = false;
      writer_ = std::thread(&SettingsKeeper::Write, this);
    }
  }
  wake_.notify_one();
}

void SettingsKeeper::Finish(std::chrono::milliseconds patience) {
  {
    const std::lock_guard hold(mutex_);
    giveUpAt_ = std::chrono::steady_clock::now() + patience;
    finishing_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
}

bool SettingsKeeper::Pending() const { return std::find(pending_.begin(), pending_.end(), true) != pending_.end(); }

void SettingsKeeper::SayOnce(const std::string& why) {
  if (std::find(said_.begin(), said_.end(), why) != said_.end()) return;
  said_.push_back(why);
  Tell("the settings are not kept: " + why);
}

// Waits for changes, and writes the newest values of every changed setting
// in one write while it holds the file's lock; the lock of another program
// is waited for without blocking, so that the program's end can give up on it.
void SettingsKeeper::Write() {
  std::unique_lock hold(mutex_);
  for (;;) {
    wake_.wait(hold, [&] { return finishing_ || Pending(); });
    if (!Pending()) return;
    hold.unlock();
    std::string error;
    const bool folder = MakeSettingsFolder(path_, error);
    const UserFileLock lock(path_, LockWait::Try);
    hold.lock();
    if (folder && lock.Busy()) {
      if (!finishing_ || std::chrono::steady_clock::now() < giveUpAt_) {
        wake_.wait_for(hold, LockRetry);
        continue;
      }
      error = path_ + ": another program kept it locked";
    }
    std::vector<const SettingRow*> rows;
    for (std::size_t i = 0; i < pending_.size(); ++i)
      if (pending_[i]) rows.push_back(&SettingRows[i]);
    std::fill(pending_.begin(), pending_.end(), false);
    const Settings values = kept_;
    hold.unlock();
    if (error.empty()) WriteSettingsLocked(path_, rows, values, error);
    if (!error.empty()) SayOnce(error);
    hold.lock();
  }
}
