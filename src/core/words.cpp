#include "core/words.h"

#include <algorithm>
#include <stdexcept>

#include "formats/po.h"
#include "formats/text.h"
#include "platform/embedded.h"
#include "platform/user_files.h"

namespace {

constexpr std::string_view Folder = "languages/", Suffix = ".po";

std::string CataloguePath(std::string_view code) { return std::string(Folder) + std::string(code) + std::string(Suffix); }

Words Load(std::string_view code) {
  const std::string path = CataloguePath(code);
  const auto bytes = FindEmbedded(path);
  if (!bytes) throw std::runtime_error("there is no language \"" + Shown(code) + "\"");
  Words words{std::string(code), {}};
  try {
    const PoCatalogue po = ParsePo({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    for (const PoEntry& e : po.Entries) words.Texts.emplace(e.Context, e.Text);
  } catch (const PoError& e) {
    throw FileProblemError({path, e.Line, e.Why});
  }
  return words;
}

}  // namespace

std::string_view Words::Text(std::string_view key) const {
  if (auto it = Texts.find(key); it != Texts.end()) return it->second;
  if (Code != GameLanguage) return LanguageWords(GameLanguage).Text(key);
  return key;
}

std::vector<std::string> Languages() {
  std::vector<std::string> codes;
  for (const EmbeddedFile& f : EmbeddedFiles())
    if (f.Name.starts_with(Folder) && f.Name.ends_with(Suffix))
      codes.emplace_back(f.Name.substr(Folder.size(), f.Name.size() - Folder.size() - Suffix.size()));
  std::sort(codes.begin(), codes.end());
  std::stable_partition(codes.begin(), codes.end(), [](const std::string& c) { return c == GameLanguage; });
  return codes;
}

bool HasLanguage(std::string_view code) {
  const std::vector<std::string> codes = Languages();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

const Words& LanguageWords(std::string_view code) {
  // Read once for the run: the game only ever asks for one or two.
  static std::map<std::string, Words, std::less<>> loaded;
  if (auto it = loaded.find(code); it != loaded.end()) return it->second;
  return loaded.emplace(std::string(code), Load(code)).first->second;
}
