#include <cstdio>

#include "core/catalogue.h"
#include "game_fixture.h"
#include "platform/bmp.h"
#include "platform/embedded.h"

namespace {

TEST(Catalogue, ListsHaveTheirItemsWithSizesAndTransparentColours) {
  TestGame t;
  struct ListCase {
    const DXImageList& List;
    std::span<const PictureEntry> Entries;
    const char* Folder;
    int Count;
  };
  const ListCase lists[] = {{t.g().DXImageList1, ImageList1Entries(), "list1", 105},
                            {t.g().DXImageList2, ImageList2Entries(), "list2", 6},
                            {t.g().DXImageList3, ImageList3Entries(), "list3", 17}};
  for (const ListCase& c : lists) {
    ASSERT_EQ(c.List.Count(), c.Count);
    for (int i = 0; i < c.Count; ++i) {
      const PictureEntry& e = c.Entries[i];
      const Picture& p = c.List.Items[i];
      EXPECT_EQ(p.Width, e.Width) << c.Folder << " " << i;
      EXPECT_EQ(p.Height, e.Height) << c.Folder << " " << i;
      EXPECT_EQ(p.Transparent, e.Transparent) << c.Folder << " " << i;
      EXPECT_EQ(p.TransparentColor, e.TransparentColor) << c.Folder << " " << i;
      // Every item but the two empty ones travels inside the program.
      char name[64];
      std::snprintf(name, sizeof name, "pictures/%s/%03d.bmp", c.Folder, i);
      EXPECT_EQ(FindEmbedded(name).has_value(), e.Width > 0) << name;
    }
  }
  EXPECT_TRUE(t.g().DXImageList1.Items[48].Empty());
  EXPECT_TRUE(t.g().DXImageList1.Items[56].Empty());
}

TEST(Catalogue, ImageZeroDrawsNothingAndLoschBlackens11By11) {
  TestGame t;
  DXDraw& d = t.g().DXDraw1;
  d.Surface.Fill(clRed);
  d.DrawImage(t.g().DXImageList1, 0, 100, 100);
  for (int y = 95; y < 115; ++y)
    for (int x = 95; x < 115; ++x) ASSERT_EQ(t.At(x, y), clRed);
  d.DrawImage(t.g().DXImageList1, 49, 100, 100);
  for (int y = 99; y < 113; ++y)
    for (int x = 99; x < 113; ++x) {
      const bool inside = x >= 100 && x <= 110 && y >= 100 && y <= 110;
      ASSERT_EQ(t.At(x, y), inside ? clBlack : clRed) << x << "," << y;
    }
}

TEST(Catalogue, EightWavesTravelInsideTheProgram) {
  ASSERT_EQ(WaveListEntries().size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(FindEmbedded("waves/" + std::to_string(i) + ".wav")) << i;
}

TEST(Catalogue, KeyMapBindsFifteenStates) {
  ASSERT_EQ(KeyMap().size(), 15u);
  for (std::size_t i = 0; i < KeyMap().size(); ++i) EXPECT_EQ(KeyMap()[i].State, static_cast<int>(i));
  EXPECT_EQ(KeyMap()[KeyUp].Keys, (std::array<int, 3>{0x4B, 0x26, 0x68}));
  EXPECT_EQ(KeyMap()[KeyF11].Keys[0], 0x7A);
  EXPECT_EQ(KeyMap()[KeyF9].Keys[0], 0x78);
}

}  // namespace
