// The volume keys, which the desktop and the page share: steps of a tenth
// within 0 to 100, M silences both for a while, and the bar says what changed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/port.h"

namespace {

TEST(VolumeKeys, StepWithinTheRangeAndMuteGivesTheVolumesBack) {
  struct Step {
    PortCommand Key;
    int Music, Effects;
    bool Muted;
    const char* Bar;
    int Percent;
  };
  Volumes v{100, 5, false};
  const Step steps[] = {
      {PortCommand::MusicUp, 100, 5, false, "Music", 100},       // not past the top
      {PortCommand::MusicDown, 90, 5, false, "Music", 90},
      {PortCommand::EffectsDown, 90, 0, false, "Effects", 0},    // not under nothing
      {PortCommand::EffectsDown, 90, 0, false, "Effects", 0},
      {PortCommand::EffectsUp, 90, 10, false, "Effects", 10},
      {PortCommand::Mute, 90, 10, true, "Muted", 0},             // silent, the volumes kept
      {PortCommand::Mute, 90, 10, false, "Music", 90},           // and back
      {PortCommand::Mute, 90, 10, true, "Muted", 0},
      {PortCommand::EffectsUp, 90, 20, false, "Effects", 20},    // a volume key ends the silence
  };
  for (const Step& s : steps) {
    const VolumeBar bar = ChangeVolume(v, s.Key);
    EXPECT_EQ(v.Music, s.Music);
    EXPECT_EQ(v.Effects, s.Effects);
    EXPECT_EQ(v.Muted, s.Muted);
    EXPECT_EQ(std::string(bar.Label), s.Bar);
    EXPECT_EQ(bar.Percent, s.Percent);
  }
}

}  // namespace

// The desktop's limiter holds samples under SoundMix::Ceiling, the page's
// under CeilingDb: the same level, and the factor right for other levels too.
TEST(SoundMix, TheCeilingInSamplesIsTheCeilingInDecibels) {
  const double ceiling = 32767.0 * std::pow(10.0, SoundMix::CeilingDb / 20);
  EXPECT_LE(SoundMix::Ceiling, ceiling);
  EXPECT_GT(SoundMix::Ceiling, ceiling - 1);
  for (double db : {0.0, -0.1, -1.0, -6.0, -12.0, 3.0})
    EXPECT_NEAR(SoundMix::DecibelsAsFactor(db), std::pow(10.0, db / 20), 1e-12) << db << " dB";
}
