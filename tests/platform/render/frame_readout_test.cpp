/*
 * Feeds frame times and triangle counts to a readout and checks the text it shows. The readout's
 * state is static and shared by these tests, so each run starts with a Reset, and the text stays
 * empty until the recorded frames fill the window.
 */
#include "platform/render/frame_readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mech {
namespace {

TEST(FrameReadoutTest, AveragesHalfASecondOfFramesIntoTimeAndRate) {
  struct Case {
    double frame;
    const char* text;
  };
  const Case cases[] = {{1.0 / 60.0, "16.7 ms  60 FPS"}, {1.0 / 30.0, "33.3 ms  30 FPS"}, {0.1, "100.0 ms  10 FPS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FrameReadout::Reset();
    int frames = 0;
    // The cap ends the loop should the text never appear.
    while (FrameReadout::text().empty() && frames < 1000) {
      FrameReadout::Record(c.frame);
      ++frames;
    }
    EXPECT_EQ(FrameReadout::text(), c.text);
    // The window closes on a whole frame, so it may miss kWindow by up to one frame.
    EXPECT_NEAR(frames * c.frame, FrameReadout::kWindow, c.frame + 1e-9);
  }
}

TEST(FrameReadoutTest, NonsenseFrameTimesAreIgnored) {
  FrameReadout::Reset();
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) FrameReadout::Record(bad);
  // 31 frames make 0.517 s, just past the half second; a counted -1.0 would leave the sum below
  // zero.
  for (int i = 0; i < 31; i++) FrameReadout::Record(1.0 / 60.0);
  EXPECT_EQ(FrameReadout::text(), "16.7 ms  60 FPS");
}

// The triangle figure is the mean over the same window, rounded to thousands once it has five digits.
TEST(FrameReadoutTest, EndsWithTheMeanTrianglesOfTheWindowOnceCounted) {
  struct Case {
    int64_t first, rest;
    const char* text;
  };
  // The extra 12000 in the first frame lifts the mean by about 400, which still rounds to 152k.
  const Case cases[] = {{152000 + 30 * 400, 152000, "16.7 ms  60 FPS  152k tris"},
                        {850, 850, "16.7 ms  60 FPS  850 tris"},
                        {-5, 0, "16.7 ms  60 FPS  0 tris"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FrameReadout::Reset();
    for (int i = 0; i < 31; i++) {
      FrameReadout::CountTriangles(i == 0 ? c.first : c.rest);
      FrameReadout::Record(1.0 / 60.0);
    }
    EXPECT_EQ(FrameReadout::text(), c.text);
  }
  FrameReadout::Reset();  // a reset forgets the count: the text is back to time and rate alone
  for (int i = 0; i < 31; i++) FrameReadout::Record(1.0 / 60.0);
  EXPECT_EQ(FrameReadout::text(), "16.7 ms  60 FPS");
}

}  // namespace
}  // namespace mech
