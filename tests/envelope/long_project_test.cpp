// A project whose envelope stands behind many thousand lines (a MIDI item writes one line per
// event): its range is converted, varied, written again by "Var1", copied and kept by "Snapshot",
// whichever way the range is chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "example_project.h"
#include "reaper_project.h"
#include "wave_file.h"

namespace envelope_test {
namespace {

size_t PointLineCount(const std::string& project) {
  size_t count = 0;
  for (size_t at = project.find("      PT "); at != std::string::npos;
       at = project.find("      PT ", at + 1))
    ++count;
  return count;
}

enum class Way { SelectedPoints, TimeSelection, Automatic };

struct LongCase {
  const char* label;
  int events;  // MIDI event lines before the envelope's track
  Way way;
};
void PrintTo(const LongCase& c, std::ostream* os) { *os << c.label; }

// A MIDI track of `events` event lines, then the track R-01 whose volume envelope has points at
// 0 s and from 1 s to 6 s (those at 1 and 6 s selected unless `selected` is false); markers 440 at
// 1 s and "330 990" at 4 s; the time selection from 1 s to 6.5 s.
ReaperProject MidiBeforeEnvelope(int events, bool selected, ReaperProject::Envelope& env) {
  ReaperProject p;
  p.Head();
  p.Selection("1 6.5");
  p.Marker(1, "1", "440");
  p.Marker(2, "4", "330 990");
  p.Track("Klavier");
  p.Add("    <ITEM");
  p.Add("      POSITION 0");
  p.Add("      <SOURCE MIDI");
  p.Add("        HASDATA 1 960 QN");
  // Note on and note off, one line per event.
  for (int k = 0; k < events; ++k)
    p.Add(k % 2 ? "        E 240 80 3c 00" : "        E 240 90 3c 60");
  p.Add("      >");
  p.Add("    >");
  p.EndTrack();
  p.Track("R-01");
  const std::string mark = selected ? " 0 0 1" : " 0";
  env = p.VolumeEnvelope({"0 1 0", "1 0.5" + mark, "2 0.6 0", "3 0.7 0", "4 0.4 0", "5 0.3 0",
                          "6 0.2" + mark});
  p.EndTrack();
  p.Add(">");
  return p;
}

class LongProjectTest : public ExampleProjectTest,
                        public ::testing::WithParamInterface<LongCase> {};

TEST_P(LongProjectTest, TheRangeIsConvertedVariedCopiedAndKept) {
  const LongCase& c = GetParam();
  ReaperProject::Envelope env;
  root.Write("c/Arbeit/Lang.rpp",
             MidiBeforeEnvelope(c.events, c.way != Way::Automatic, env).Text());
  root.Write("c/Arbeit/Dozudava.wav", Wave(0));
  ASSERT_GT(env.firstPoint, c.events);
  window->Text[1]->SetText("Lang");
  window->Text[2]->SetText("R-01");
  if (c.way == Way::TimeSelection) window->Command7.Click();  // "u"
  if (c.way == Way::Automatic) {
    window->PRFix.Click();
    // The first run of a project finds no selected point; it stores the envelope's point lines.
    window->Command3.Click();
    dialogs.messages.clear();
  }
  starter.starts.clear();

  window->Command3.Click();  // "Cso1"
  ASSERT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(s().RangeStartLine, env.firstPoint + 1);
  EXPECT_EQ(s().RangeEndLine, env.lastPoint);
  EXPECT_EQ(ToneListRow("ZP"),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(ToneListRow("LT"),
            (std::vector<std::string>{"15000", "18000", "21000", "12000", "9000", "6000"}));
  EXPECT_EQ(ToneListRow("HT"),
            (std::vector<std::string>{"440", "440", "440", "330", "330", "330"}));
  EXPECT_EQ(starter.starts.size(), 1u);

  // "H" at strength 0 raises every pitch by 2^(1/100); "Var1" writes the varied values.
  window->H_Enter.Click();
  window->Variation.Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  const auto raised = [](double hz) {
    return common::DoubleText(std::floor(hz * std::pow(2.0, 0.01) * 100 + 0.5) / 100);
  };
  const std::string a = raised(440), b = raised(330);
  EXPECT_EQ(ToneListRow("HT"),
            (std::vector<std::string>{a, a, a, b, b, b}));
  EXPECT_EQ(starter.starts.size(), 2u);

  // The copy holds the lead-in point and the range twice; the snapshot's project the lead-in
  // point and the range once.
  window->kopieren.Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(PointLineCount(ReadArbeit("Langc.rpp")), 13u);
  window->Command4.Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(s().SnapshotProjectPath,
            "c:\\Arbeit\\Tesu" + common::DoubleText(s().SnapshotCounter.AsNumber()) + ".rpp");
  EXPECT_EQ(PointLineCount(ReadArbeit(s().SnapshotProjectPath.substr(10))), 7u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LongProjectTest,
    ::testing::Values(LongCase{"SelectedPointsBehind15000MidiEvents", 15000, Way::SelectedPoints},
                      // More lines than a 16-bit line counter holds.
                      LongCase{"TimeSelectionBehind40000MidiEvents", 40000, Way::TimeSelection},
                      LongCase{"AutomaticBehind15000MidiEvents", 15000, Way::Automatic},
                      // The range ends on line 15360 = 15 * 1024, the first line of a page of the
                      // point arrays: the page is kept with the range.
                      LongCase{"SelectedPointsEndingOnLine15360", 15330, Way::SelectedPoints}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace envelope_test
