// PrintScreen: the picture as the player sees it, without the port's signs,
// saved as PNG in the pictures folder. The 320 x 200 surface is enlarged
// sharply to 1280 x 960 (the 4:3 shape), or 1280 x 800 with square pixels.
//
// Enlarging and packing a picture takes about a tenth of a second, so it is
// done on a thread of its own: the key hands over a copy of the surface and
// play goes on; the terminal says where the picture went once it is there.
// Pictures taken faster than they are saved wait their turn: none is lost.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "formats/png.h"
#include "platform/sdl/sdl_scale.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/tell.h"
#include "platform/user_files.h"

std::string PicturesFolder() {
  if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures == '/') return pictures;
  if (const char* home = std::getenv("HOME"); home && *home) return (std::filesystem::path(home) / "Pictures").string();
  return {};
}

std::string SaveScreenshot(const Surface& surface, bool aspect, const std::string& folder, std::time_t when,
                           std::string& error) {
  if (folder.empty()) {
    error = "no pictures folder (neither XDG_PICTURES_DIR nor HOME is set)";
    return {};
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder + ": " + ec.message();
    return {};
  }
  Image image;
  image.Width = 1280;
  image.Height = aspect ? 960 : 800;
  image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height);
  SharpScaler scaler;
  scaler.Resize(image.Width, image.Height);
  scaler.Scale(surface.Data(), image.Pixels.data(), image.Width * 4);
  std::string bytes;
  if (!EncodePng(image, bytes, error, PngPacking::Enlarged)) return {};

  // Named by the date and time of the key; a second one in the same second
  // gets a number. A picture already there is never replaced, even one
  // another program saves meanwhile: its name is passed over.
  char stamp[32];
  std::tm local{};
  localtime_r(&when, &local);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  for (int n = 1; n < 1000; ++n) {
    std::string name = "zorblix-" + std::string(stamp);
    if (n > 1) name.append("-").append(std::to_string(n));
    const std::string path = (std::filesystem::path(folder) / name.append(".png")).string();
    FileError why;
    if (WriteUserFile(path, bytes, why, Existing::Keep)) return path;
    if (why.Fault != FileFault::Taken) {
      error = why.What;
      return {};
    }
  }
  error = "every name for a screenshot of " + std::string(stamp) + " in " + folder + " is taken";
  return {};
}

// One picture waiting to be saved.
struct Shot {
  Surface Picture;
  bool Aspect;
  std::time_t When;
};

struct ScreenshotSaver {
  std::mutex Lock;
  std::condition_variable Waiting;
  std::deque<Shot> Queue;
  bool Closing = false;
  std::thread Worker;
};

void ScreenshotSaverCloser::operator()(ScreenshotSaver* saver) const {
  {
    std::lock_guard<std::mutex> hold(saver->Lock);
    saver->Closing = true;
  }
  saver->Waiting.notify_one();
  saver->Worker.join();  // the pictures taken are all saved before the program ends
  delete saver;
}

namespace {

// Pictures waiting to be saved. Each is a copy of the 320 x 200 surface,
// 256 KB, so the queue never holds more than 64 MB. On a machine so busy
// that only three pictures a second are saved, a player pressing the key
// ten times a second keeps pressing for more than half a minute before one
// is refused: no player reaches it, but a stuck key or a program pressing
// it for him cannot take all the memory.
constexpr std::size_t MostWaiting = 256;

void SaveShots(ScreenshotSaver& saver) {
  // Play comes first: on a busy machine the saving waits, not the game.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
  // What a program killed while it saved a picture left behind goes first.
  if (const std::string folder = PicturesFolder(); !folder.empty()) RemoveStaleTemporaries(folder, "zorblix-");
  std::unique_lock<std::mutex> hold(saver.Lock);
  for (;;) {
    saver.Waiting.wait(hold, [&] { return saver.Closing || !saver.Queue.empty(); });
    if (saver.Queue.empty()) return;  // closing, and nothing left to save
    const Shot& shot = saver.Queue.front();  // stays put: only this thread takes from the queue
    hold.unlock();
    std::string error;
    const std::string path = SaveScreenshot(shot.Picture, shot.Aspect, PicturesFolder(), shot.When, error);
    if (path.empty())
      Tell("no screenshot: " + error);
    else
      TellDone("screenshot saved as " + path);
    hold.lock();
    saver.Queue.pop_front();  // only now: a shot being saved still counts as waiting
  }
}

}  // namespace

std::unique_ptr<ScreenshotSaver, ScreenshotSaverCloser> OpenScreenshots() {
  std::unique_ptr<ScreenshotSaver, ScreenshotSaverCloser> saver(new ScreenshotSaver);
  saver->Worker = std::thread([&s = *saver] { SaveShots(s); });
  return saver;
}

void QueueScreenshot(ScreenshotSaver& saver, const Surface& surface, bool aspect) {
  {
    std::lock_guard<std::mutex> hold(saver.Lock);
    if (saver.Queue.size() < MostWaiting) {
      saver.Queue.push_back({surface, aspect, std::time(nullptr)});
      saver.Waiting.notify_one();
      return;
    }
  }
  Tell("no screenshot: " + std::to_string(MostWaiting) + " are still being saved");
}
