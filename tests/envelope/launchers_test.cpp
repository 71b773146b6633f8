// The launchers, the toggles, "CSO", "L", "einbauen", the two ending controls and the plug-in
// template buttons of the converter window, on a temporary drive root with fake services.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/errors.h"
#include "envelope/converter_fixture.h"
#include "platform/file_table.h"
#include "platform/write_fault_seam.h"
#include "platform/recording_fakes.h"
#include "write_faults.h"

namespace envelope_test {
namespace {

namespace fs = std::filesystem;
using envelope::ConverterState;
using envelope::ConverterWindow;

constexpr forms::Colour kWhite = 0xFFFFFF, kRed = 0xB3B3FF, kGreen = 0xBFFA8F, kGrey = 0xDFDFDF,
                        kDark = 0x696969, kNeutral = 0xE0E0E0, kRun = 0xFFC0C0;

using platform_test::FolderRecordingStarter;

class LauncherTest : public ConverterTest {
 public:
  // Saves the process's current folder before any click can change it, so the destructor can
  // restore it; otherwise a test that enters the inserter's folder would leave every later test
  // running somewhere else.
  LauncherTest() : cwd(fs::current_path()) {
    window->state.WorkFolder = "C:\\Arbeit\\";
    window->state.ProjectName = "Gleiten";
  }
  // Puts back the folder saved in the constructor, after the base fixture's own setup has run and
  // any click has moved the process elsewhere.
  ~LauncherTest() override { fs::current_path(cwd); }

  envelope::ConverterState& s() { return window->state; }
  // Looks a control up by its name in the form and insists that it is a button; a missing or
  // differently typed control throws logic_error naming it, so a renamed control fails loudly
  // instead of dereferencing null.
  forms::Button& Button(const std::string& name) {
    auto* b = dynamic_cast<forms::Button*>(window->frmDatei.Find(name));
    if (!b) throw std::logic_error("no button " + name);
    return *b;
  }
  // Error texts shown through the fake dialogs, in the order they were shown, as gathered by the
  // platform_test helper.
  std::vector<std::string> Messages() const { return platform_test::ErrorMessages(dialogs); }
  std::vector<std::string> CommandLines() const { return platform_test::CommandLines(starter); }

  fs::path cwd;
};

// --------------------------------------------------------------------- captions and tooltips

TEST_F(LauncherTest, CaptionsAndToolTips) {
  // Captions and tooltips are compared exactly, German wording, umlauts and spacing included, so
  // any change of text in the window must be made here too.
  const struct {
    const char* button;
    const char* caption;
    const char* toolTip;
  } cases[] = {
      {"Command5", "Reaper",
       "Reaper starten und die Hüllkurve der aktuellen (im Feld mit der blauen Schrift "
       "angezeigten) Datei ansehen"},
      {"Command13", "Reaper",
       "Reaper starten und die variierte Hüllkurve ansehen. Erst 'Snapshot' drücken!"},
      {"Command8", "rsz", "Tesu.rsz im Editor ansehen"},
      {"Orcknopf", "orc",
       "die Datei Dozudava.orc im Editor ansehen und gegebenenfalls verändern"},
      {"Scoknopf", "sco",
       "die Datei Dozudava.sco im Editor ansehen und gegebenenfalls verändern"},
      {"Command9", "vsk", "Veskar2_Spezialist.txt öffnen"},
      {"Command6", "dir", "alle Wav-Dateien in C:\\ Arbeit auflisten"},
      {"Command12", "anhören", "Sample anhören"},
      {"Command11", "einbauen",
       "Sample einbauen. Jede beliebige (Stereo)-WAV-Datei, die sich auf der Festplatte "
       "befindet, kann eingebaut werden!"},
      {"Zumkknopf", "PLG",
       "ZUMK: Plugins in Dozudava.orc und Dozudava.sco einbauen, um die Klänge zu erweitern"},
      {"Csoundknopf", "CSO",
       "Csound starten, ohne die Einstellungen in Dozudava.orc und Dozudava.sco zu verändern"},
      {"Command15", "L",
       "Namen einer mit 'S' gespeicherten Csound-Datei (mit oder ohne Extension!) angeben - wird "
       "in Dozudava.sco und Dozudava.orc umgewandelt. Dozudava.sco und Dozudava.orc werden "
       "vorher automatisch geschlossen"},
      {"Stimmen", "vgl", "Vergleichston"},
      {"Cool", "Cool", "grün mit, grau ohne Cool Edit"},
      {"Command7", "u", "hell: Start-Stoppunkte beachten, dunkel: Selektion beachten"},
      {"PRFix", "", "rot: der Knopf 'Point Reset (P R)' ist deaktiviert"},
      {"StartStoppFix", "", "rot: Cso1-Knopf ist deaktiviert"},
      {"Command10", "e", "Ende"},
      {"Command16", "e", "ein neues Einzelton-Plugin (eine Default-Datei) erstellen"},
      {"Command17", "d", "ein neues Dauerton-Plugin (eine Default-Datei) erstellen"},
  };
  // For each button this checks text and tooltip, that it is visible and enabled, that it has a
  // positive width and so a place in the layout, and that a lookup by its own name gives back the
  // same object.
  for (const auto& c : cases) {
    const forms::Button& b = Button(c.button);
    EXPECT_EQ(b.caption(), c.caption) << b.name();
    EXPECT_EQ(b.toolTip(), c.toolTip) << b.name();
    EXPECT_TRUE(b.visible() && b.enabled()) << b.name();
    EXPECT_GT(b.width(), 0) << b.name() << " has no place in the window";
    EXPECT_EQ(window->frmDatei.Find(b.name()), &b);
  }
  // Label17 keeps its default caption, Text18 shows "Tempo", and Cool starts with the colour that
  // the toggle test pairs with WithAudioEditor set.
  EXPECT_EQ(window->Label17.caption(), "Label17");
  EXPECT_EQ(window->Text18.text(), "Tempo");
  EXPECT_GT(window->Text18.width(), 0);
  EXPECT_EQ(window->Cool.backColour(), kGreen);
  // Command13 has no action.
  window->Command13.Click();
  EXPECT_TRUE(starter.starts.empty());
}

// --------------------------------------------------------------------- launchers

TEST_F(LauncherTest, LaunchersStartTheirCommandLines) {
  // Command12 passes the sample path verbatim as its argument, so it is set to a known value
  // first.
  s().SamplePath = "C:\\Klaenge\\Geige.wav";
  // Each case holds a button, the full command line and the window style handed to the starter.
  // The comparison is exact: the double space in two of the editor lines and the lower-case
  // c:\arbeit in Command5's are part of what is expected.
  const struct {
    const char* button;
    const char* commandLine;
    int style;
  } cases[] = {
      {"Command5", "C:\\Programme\\REAPER\\reaper.exe c:\\arbeit\\Gleiten.rpp", 2},
      {"Command8", "C:\\Arbeit\\Editor\\NoteTab.exe  C:\\Arbeit\\Tesu.rsz", 2},
      {"Orcknopf", "C:\\Arbeit\\Editor\\NoteTab.exe C:\\Arbeit\\Dozudava.orc", 2},
      {"Scoknopf", "C:\\Arbeit\\Editor\\NoteTab.exe C:\\Arbeit\\Dozudava.sco", 2},
      {"Command9",
       "C:\\Arbeit\\Editor-K\\NoteTab.exe  C:\\Arbeit-xqt\\Infotexte\\Veskar2_Spezialist.txt", 2},
      {"Command6", "C:\\Arbeit\\directory3g.bat", 1},
      {"Command12", "C:\\cool\\COOL96.EXE C:\\Klaenge\\Geige.wav", 1},
  };
  for (const auto& c : cases) {
    // Cleared on every round so that starts[0] always belongs to this round's button.
    starter.starts.clear();
    (Button(c.button)).Click();
    // Exactly one start per click; a second start or none fails here with the expected line
    // printed.
    ASSERT_EQ(starter.starts.size(), 1u) << c.commandLine;
    EXPECT_EQ(starter.starts[0].commandLine, c.commandLine);
    EXPECT_EQ(starter.starts[0].windowStyle, c.style) << c.commandLine;
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LauncherTest, AMissingProgramIsReportedByName) {
  // Command lines listed in starter.missing fail to start. The message names only the program part
  // before the argument, followed by the reason, and the two messages arrive in click order.
  starter.missing = {"C:\\Programme\\REAPER\\reaper.exe c:\\arbeit\\Gleiten.rpp",
                     "C:\\Arbeit\\directory3g.bat"};
  window->Command5.Click();
  window->Command6.Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "C:\\Programme\\REAPER\\reaper.exe konnte nicht gestartet werden: "
                            "Datei nicht gefunden",
                            "C:\\Arbeit\\directory3g.bat konnte nicht gestartet werden: Datei "
                            "nicht gefunden"}));
}

// --------------------------------------------------------------------- toggles

TEST_F(LauncherTest, CoolAndUToggleTheirFlagsAndColours) {
  // Form_Load must run first, because the loop asserts that both flags are set before its first
  // click.
  window->Form_Load();
  const struct {
    const char* button;
    // A pointer to member lets one loop toggle either flag of ConverterState.
    bool ConverterState::*flag;
    // The colours are per button: Command7's colour when its flag is set equals Cool's colour when
    // its flag is cleared.
    forms::Colour cleared, set;
  } cases[] = {
      {"Cool", &ConverterState::WithAudioEditor, kGrey, kGreen},
      {"Command7", &ConverterState::UseStartStopPoints, kDark, kGrey},
  };
  for (const auto& c : cases) {
    forms::Button& b = Button(c.button);
    // Asserted rather than expected, since with the flag already cleared both clicks would be
    // checked in the wrong direction.
    ASSERT_TRUE(s().*(c.flag)) << b.name();
    b.Click();
    EXPECT_FALSE(s().*(c.flag)) << b.name();
    EXPECT_EQ(b.backColour(), c.cleared) << b.name();
    // A second click must restore both the flag and the colour, so the toggle has exactly two
    // states.
    b.Click();
    EXPECT_TRUE(s().*(c.flag)) << b.name();
    EXPECT_EQ(b.backColour(), c.set) << b.name();
  }
}

// CompilerMode selects a pair of programs, and Cool's flag selects the member of the pair. For
// example, mode 2 with the flag set gives TalvikTe3.exe, and after one click on Cool it gives
// TalvikTe4.exe.
TEST_F(LauncherTest, CoolChoosesTheBuildWithoutTheAudioEditor) {
  window->Form_Load();
  const struct {
    int mode;
    const char* with;
    const char* without;
  } cases[] = {{0, "TalvikTe.exe", "TalvikTe2.exe"}, {2, "TalvikTe3.exe", "TalvikTe4.exe"}};
  for (const auto& c : cases) {
    s().CompilerMode = c.mode;
    EXPECT_EQ(window->CompilerProgramPath(), std::string("C:\\Arbeit\\VB\\Tesu01\\") + c.with);
    window->Cool.Click();
    EXPECT_EQ(window->CompilerProgramPath(), std::string("C:\\Arbeit\\VB\\Tesu01\\") + c.without);
    // The second click sets the flag again, so the next case starts from the same state.
    window->Cool.Click();
  }
}

// After Form_Load, the first click on PRFix turns AutoPoints on and unlocks point reset with the
// neutral colour. The second click reverses this, turns PRFix red and disables StartStoppLos.
TEST_F(LauncherTest, PRFixTwice) {
  window->Form_Load();
  window->PRFix.Click();
  EXPECT_TRUE(s().AutoPoints);
  EXPECT_FALSE(s().PointResetLocked);
  EXPECT_EQ(window->PRFix.backColour(), kNeutral);
  EXPECT_TRUE(window->StartStoppLos.enabled());
  // Gives StartStoppLos a different colour, so the kGrey checked after the second click is known
  // to come from PRFix.
  window->StartStoppLos.SetBackColour(kGreen);
  window->PRFix.Click();
  EXPECT_FALSE(s().AutoPoints);
  EXPECT_TRUE(s().PointResetLocked);
  EXPECT_EQ(window->PRFix.backColour(), kRed);
  EXPECT_FALSE(window->StartStoppLos.enabled());
  EXPECT_EQ(window->StartStoppLos.backColour(), kGrey);
}

// A snapshot of the three run buttons (Command3, named "Cso1" in StartStoppFix's tooltip,
// Command19 and Variation), of StartStoppFix's colour and of its state flag, so that a test can
// compare before and after a click.
struct LookOfCso {
  forms::Colour cso1, cso2, var1, fix;
  bool cso1Enabled, cso2Enabled, var1Enabled, state;
};

// Reads the controls only, so taking a snapshot never changes the window.
LookOfCso Look(const ConverterWindow& w) {
  return {w.Command3.backColour(), w.Command19.backColour(), w.Variation.backColour(),
          w.StartStoppFix.backColour(), w.Command3.enabled(), w.Command19.enabled(),
          w.Variation.enabled(), w.state.StartStopFixState};
}

// The locked look checks only Command3 and StartStoppFix; Command19 and Variation are left
// unchecked here. state is a parameter because PLG and L show this look with the flag cleared,
// while a click on StartStoppFix shows it with the flag set.
void ExpectLocked(const ConverterWindow& w, bool state) {
  const LookOfCso l = Look(w);
  EXPECT_EQ(l.cso1, kWhite);
  EXPECT_FALSE(l.cso1Enabled);
  EXPECT_EQ(l.fix, kRed);
  EXPECT_EQ(l.state, state);
}

// The unlocked look requires all three run buttons enabled with the run colour, StartStoppFix
// neutral and the flag cleared.
void ExpectUnlocked(const ConverterWindow& w) {
  const LookOfCso l = Look(w);
  EXPECT_EQ(l.cso1, kRun);
  EXPECT_EQ(l.cso2, kRun);
  EXPECT_EQ(l.var1, kRun);
  EXPECT_TRUE(l.cso1Enabled && l.cso2Enabled && l.var1Enabled);
  EXPECT_EQ(l.fix, kNeutral);
  EXPECT_FALSE(l.state);
}

TEST_F(LauncherTest, StartStoppFixLocksCso1AndUnlocksAllThree) {
  window->Form_Load();
  // Disabled beforehand to show that locking leaves Command19 alone, while unlocking enables all
  // three run buttons.
  window->Command19.SetEnabled(false);
  window->StartStoppFix.Click();
  ExpectLocked(*window, true);
  EXPECT_FALSE(window->Command19.enabled());  // locking touches "Cso1" only
  EXPECT_FALSE(window->Variation.enabled());
  window->StartStoppFix.Click();
  ExpectUnlocked(*window);
}

// PLG and L lock Command3 and colour both editor buttons green, but leave StartStoppFixState
// cleared. The next StartStoppFix click therefore locks, setting the flag, and only a second click
// unlocks. No file is chosen, so L runs as cancelled and still locks.
TEST_F(LauncherTest, AfterPLGOrLTheSecondClickOfStartStoppFixUnlocks) {
  // PLG needs its inserter's folder to exist, or it stops with a message before changing the look.
  root.MakeFolder("c/Arbeit/VB/Talvik4");
  for (const char* button : {"Zumkknopf", "Command15"}) {
    // Reloads the window for each button, so that the second button starts from the look after
    // Form_Load.
    window->Form_Load();
    forms::Button& b = Button(button);
    b.Click();
    SCOPED_TRACE(b.name());
    ExpectLocked(*window, false);
    EXPECT_EQ(window->Orcknopf.backColour(), kGreen);
    EXPECT_EQ(window->Scoknopf.backColour(), kGreen);
    window->StartStoppFix.Click();  // locks again: nothing to see
    ExpectLocked(*window, true);
    window->StartStoppFix.Click();
    ExpectUnlocked(*window);
  }
  // Neither PLG nor the cancelled L may show a message.
  EXPECT_TRUE(dialogs.messages.empty());
}

// --------------------------------------------------------------------- PLG

TEST_F(LauncherTest, PLGStartsTheInserterInItsFolder) {
  // A starter that also records the current folder at each start; the window is rebuilt around it
  // so the folder of the inserter's start can be checked.
  FolderRecordingStarter recording;
  // The services are passed in this order: clock, starter, window system, then dialogs in all four
  // remaining places.
  window = std::make_unique<ConverterWindow>(
      envelope::ConverterServices{clock, recording, windowSystem, dialogs, dialogs, dialogs, dialogs});
  window->Form_Load();
  root.MakeFolder("c/Arbeit/VB/Talvik4");
  window->Zumkknopf.Click();
  ASSERT_EQ(recording.starts.size(), 1u);
  EXPECT_EQ(recording.starts[0].commandLine, "C:\\Arbeit\\VB\\Talvik4\\ZUMK");
  EXPECT_EQ(recording.starts[0].windowStyle, 1);
  EXPECT_EQ(recording.folders, std::vector<std::string>{"C:\\Arbeit\\VB\\Talvik4"});
  // After the start, both the platform's folder and the real process folder must be back in the
  // work folder, not left in Talvik4.
  EXPECT_EQ(platform::CurrentFolder(), "C:\\Arbeit\\");
  EXPECT_EQ(fs::current_path(), fs::canonical(root / "c/Arbeit"));
  // The inserter's run leaves Variation disabled with its own colour, unlike the locked look,
  // which does not check Variation.
  EXPECT_EQ(window->Variation.backColour(), 0xF3F3F3);
  EXPECT_FALSE(window->Variation.enabled());
}

TEST_F(LauncherTest, PLGWithoutFolderOrInserterChangesNothing) {
  // The order matters: the folder created in the second round persists, so the missing-folder case
  // has to run first.
  for (const bool folderThere : {false, true}) {
    SCOPED_TRACE(folderThere ? "inserter missing" : "folder missing");
    window->Form_Load();
    // Enabled first, so that the later var1Enabled check shows that a failed PLG did not disable
    // it.
    window->Variation.SetEnabled(true);
    if (folderThere) root.MakeFolder("c/Arbeit/VB/Talvik4");
    // Set in both rounds; with the folder missing the test still expects the folder message, so
    // the folder is checked before any start is tried.
    starter.missing = {"C:\\Arbeit\\VB\\Talvik4\\ZUMK"};
    dialogs.messages.clear();
    const LookOfCso before = Look(*window);
    const std::string folderBefore = platform::CurrentFolder();
    window->Zumkknopf.Click();
    ASSERT_EQ(Messages().size(), 1u);
    // With the folder there, the message names the inserter's command line; otherwise it begins
    // with the folder's name.
    EXPECT_NE(Messages()[0].find(folderThere ? "C:\\Arbeit\\VB\\Talvik4\\ZUMK" : "Der Ordner C:\\Arbeit\\VB\\Talvik4"),
              std::string::npos)
        << Messages()[0];
    const LookOfCso after = Look(*window);
    EXPECT_EQ(after.cso1, before.cso1);
    EXPECT_EQ(after.fix, before.fix);
    EXPECT_TRUE(after.cso1Enabled && after.var1Enabled);
    // The editor buttons are not turned green, since a failed PLG changes none of the look.
    EXPECT_NE(window->Orcknopf.backColour(), kGreen);
    // the inserter's folder was entered and left again; a missing one was never entered
    EXPECT_EQ(platform::CurrentFolder(), folderThere ? std::string("C:\\Arbeit\\") : folderBefore);
  }
}

// --------------------------------------------------------------------- vgl

TEST_F(LauncherTest, VglTwiceStartsAndClosesTheComparisonTone) {
  // The fake's task ids count the starts: the first start is task 1.
  windowSystem.windows = {{10, "Ormila v5.31      Gelesene Datei: Kelvo-Test.rpp", false,
                           platform::OwnProcessId()},
                          {11, "KELVO - Vergleichston", false, 1},
                          {12, "Editor", false, 0}};
  // Window 11 belongs to process 1, which is the id of the fake's first task, so it is the started
  // program's window. The first click starts the comparison tone, brings that window forward and
  // sets the flag.
  window->Stimmen.Click();
  EXPECT_EQ(CommandLines(), std::vector<std::string>{"C:\\Arbeit\\VB\\Kelvo\\Kelvo.exe"});
  EXPECT_EQ(starter.starts[0].windowStyle, 1);
  EXPECT_EQ(windowSystem.activated, std::vector<platform::WindowId>{11});
  EXPECT_TRUE(s().ComparisonToneRunning);
  // The second click sends a close message to the started program's window only and starts
  // nothing. Window 10 carries this process's id and window 12 another id.
  window->Stimmen.Click();
  EXPECT_FALSE(s().ComparisonToneRunning);
  EXPECT_EQ(windowSystem.closeMessages, std::vector<platform::WindowId>{11});  // never its own
  EXPECT_EQ(starter.starts.size(), 1u);
  // A program without a window is started all the same.
  windowSystem.windows.clear();
  // With no window to activate, the click still counts as a start and sets the flag without a
  // message.
  window->Stimmen.Click();
  EXPECT_TRUE(s().ComparisonToneRunning);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LauncherTest, VglWithoutTheProgramKeepsTheFlagCleared) {
  // When the program cannot be started, the flag stays cleared, so the next click tries to start
  // it again instead of closing it.
  starter.missing = {"C:\\Arbeit\\VB\\Kelvo\\Kelvo.exe"};
  window->Stimmen.Click();
  EXPECT_FALSE(s().ComparisonToneRunning);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("C:\\Arbeit\\VB\\Kelvo\\Kelvo.exe"), std::string::npos);
}

// --------------------------------------------------------------------- einbauen

class SampleTest : public LauncherTest {
 public:
  // Saves a settings file whose seventeenth line is C:\Arbeit\Alt.wav. The tests compare against
  // it to tell whether a click saved the settings again.
  SampleTest() {
    window->Form_Load();
    s().SamplePath = "C:\\Arbeit\\Alt.wav";
    s().SampleName = "Alt";
    window->Text[17]->SetText("Alt");
    window->SaveSettings();
  }
  // Skips sixteen CRLF line ends and returns the text up to the next one. For example, the search
  // starts after the sixteenth "\r\n" and stops before the seventeenth.
  std::string SettingsLine17() {
    const std::string ini = ReadArbeit("Tesu.ini");
    size_t pos = 0;
    for (int i = 1; i < 17; ++i) pos = ini.find("\r\n", pos) + 2;
    return ini.substr(pos, ini.find("\r\n", pos) - pos);
  }
};

TEST_F(SampleTest, EinbauenCopiesTheChosenSample) {
  root.MakeFolder("c/Klaenge");
  // A file name with a space, so the copy and the derived name are checked with it.
  root.Write("c/Klaenge/Geige lang.wav", "RIFF-Geige");
  dialogs.chosenFiles = {"C:\\Klaenge\\Geige lang.wav"};
  window->Command11.Click();
  // Exactly one file request: the click asks once for the sample.
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(ReadArbeit("Samp100.wav"), "RIFF-Geige");
  EXPECT_EQ(s().SamplePath, "C:\\Klaenge\\Geige lang.wav");
  // The copy always goes to Samp100.wav in the work folder under a lower-case drive letter, while
  // SamplePath keeps the chosen path.
  EXPECT_EQ(s().SampleCopyPath, "c:\\Arbeit\\Samp100.wav");
  // The sample name drops the folder and the .wav ending: "C:\Klaenge\Geige lang.wav" gives "Geige
  // lang".
  EXPECT_EQ(s().SampleName, "Geige lang");
  EXPECT_EQ(window->Text[17]->text(), "Geige lang");
  // The settings file already holds the new path, so einbauen saves the settings itself.
  EXPECT_EQ(SettingsLine17(), "C:\\Klaenge\\Geige lang.wav");
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SampleTest, EinbauenCancelledKeepsTheSample) {
  window->Command11.Click();  // the scripted dialog answers Cancel
  // On Cancel the path, the shown name and the work folder stay as they were.
  EXPECT_EQ(s().SamplePath, "C:\\Arbeit\\Alt.wav");
  EXPECT_EQ(window->Text[17]->text(), "Alt");
  EXPECT_FALSE(fs::exists(root / "c/Arbeit/Samp100.wav"));
  // Saving explicitly proves that the state itself, not only the file on disk, still holds the old
  // sample.
  window->SaveSettings();  // the next settings file still names the sample
  EXPECT_EQ(SettingsLine17(), "C:\\Arbeit\\Alt.wav");
}

// Choosing the copy target itself must not fail, although the source and the target are the same
// file, and its content stays intact.
TEST_F(SampleTest, EinbauenOfSamp100ItselfCountsAsDone) {
  root.Write("c/Arbeit/Samp100.wav", "RIFF-Samp");
  dialogs.chosenFiles = {"C:\\Arbeit\\Samp100.wav"};
  window->Command11.Click();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(ReadArbeit("Samp100.wav"), "RIFF-Samp");
  EXPECT_EQ(s().SamplePath, "C:\\Arbeit\\Samp100.wav");
  EXPECT_EQ(window->Text[17]->text(), "Samp100");
  EXPECT_EQ(SettingsLine17(), "C:\\Arbeit\\Samp100.wav");
  // The next start copies the sample onto itself and reads on to the snapshot counter.
  s().SnapshotCounter = envelope::SettingValue::Number(7);
  window->SaveSettings();
  // A new window over the same root stands for the next start of the program.
  window = std::make_unique<ConverterWindow>(
      envelope::ConverterServices{clock, starter, windowSystem, dialogs, dialogs, dialogs, dialogs});
  window->Form_Load();
  EXPECT_EQ(s().SnapshotCounter.AsLeadingNumber(), 7);
  EXPECT_EQ(window->Text[17]->text(), "Samp100");
  EXPECT_EQ(ReadArbeit("Samp100.wav"), "RIFF-Samp");
}

TEST_F(SampleTest, EinbauenOfAShortOrMissingNameCopiesNothing) {
  // The second case is a full path to a file that does not exist: it puts SamplePath back, shows
  // one message and changes nothing else.
  const struct {
    const char* chosen;
    const char* samplePathAfter;
    bool message;
  } cases[] = {{"a.wav", "a.wav", false},  // 5 characters: taken, nothing copied or saved
               {"C:\\Arbeit\\Fehlt.wav", "C:\\Arbeit\\Alt.wav", true}};
  for (const auto& c : cases) {
    // Reset on every round, because the first case leaves "a.wav" in SamplePath.
    s().SamplePath = "C:\\Arbeit\\Alt.wav";
    dialogs.messages.clear();
    dialogs.chosenFiles = {c.chosen};
    window->Command11.Click();
    EXPECT_EQ(s().SamplePath, c.samplePathAfter) << c.chosen;
    EXPECT_EQ(window->Text[17]->text(), "Alt") << c.chosen;
    EXPECT_FALSE(fs::exists(root / "c/Arbeit/Samp100.wav")) << c.chosen;
    EXPECT_EQ(dialogs.messages.size(), c.message ? 1u : 0u) << c.chosen;
    EXPECT_EQ(SettingsLine17(), "C:\\Arbeit\\Alt.wav") << c.chosen;  // nothing saved
  }
}

// --------------------------------------------------------------------- CSO

TEST_F(LauncherTest, CSOWritesCs06bAndStartsCs06b3) {
  // Of the two windows, only the first receives a close message; the editor window holding
  // Dozudava.orc stays open.
  windowSystem.windows = {{1, "Dozudava.wav - Cool Edit Pro"}, {2, "NoteTab Light  -  Dozudava.orc"}};
  // An older cs06b.bat with other content shows that the click rewrites the whole file to the
  // golden bytes rather than appending.
  root.Write("c/Arbeit/cs06b.bat", "alt\r\n");
  window->Csoundknopf.Click();
  EXPECT_EQ(ReadArbeit("cs06b.bat"), GoldenBytes("cs06b.bat"));
  EXPECT_EQ(windowSystem.closeMessages, std::vector<platform::WindowId>{1});
  ASSERT_EQ(starter.starts.size(), 1u);
  // The file written (cs06b.bat) and the file started (cs06b3.bat) are different batch files.
  EXPECT_EQ(starter.starts[0].commandLine, "C:\\Arbeit\\cs06b3.bat");
  EXPECT_EQ(starter.starts[0].windowStyle, 2);
  EXPECT_FALSE(fs::exists(root / "c/Arbeit/cs06b3.bat"));  // the batch of TalvikTe3 is not written here
}

TEST_F(LauncherTest, CSOFailuresAreReported) {
  // When cs06b3.bat is missing, the failure is reported under its full path after cs06b.bat has
  // been written.
  starter.missing = {"C:\\Arbeit\\cs06b3.bat"};
  window->Csoundknopf.Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "C:\\Arbeit\\cs06b3.bat konnte nicht gestartet werden: Datei nicht "
                            "gefunden"});
  // Without C:\Arbeit\ nothing is written and nothing started.
  dialogs.messages.clear();
  // Without the work folder, cs06b.bat cannot be written. The message names it, nothing is
  // started, and file number 4 is not left open.
  fs::remove_all(root / "c/Arbeit");
  window->Csoundknopf.Click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("C:\\Arbeit\\cs06b.bat"), std::string::npos);
  EXPECT_TRUE(starter.starts.empty());
  EXPECT_FALSE(window->files.IsOpen(4));
}

// --------------------------------------------------------------------- L

class RestoreTest : public LauncherTest {
 public:
  // Sets up the current pair with "aktuell" text, a complete saved pair Tesu7 (orc, sco and wav),
  // and Halb, of which only the orc exists.
  RestoreTest() {
    window->Form_Load();
    root.Write("c/Arbeit/Dozudava.orc", "aktuell orc");
    root.Write("c/Arbeit/Dozudava.sco", "aktuell sco");
    root.Write("c/Arbeit/Tesu7.orc", "Tesu7 orc");
    root.Write("c/Arbeit/Tesu7.sco", "Tesu7 sco");
    root.Write("c/Arbeit/Tesu7.wav", "RIFF");
    root.Write("c/Arbeit/Halb.orc", "Halb orc");
  }
};

TEST_F(RestoreTest, LRestoresAKeptPair) {
  // A chosen .wav, a chosen .sco, or a name without extension all select the pair by its base
  // name, Tesu7.
  const struct {
    const char* chosen;
    const char* orc;
    const char* sco;
    bool message;
  } cases[] = {
      {"C:\\Arbeit\\Tesu7.wav", "Tesu7 orc", "Tesu7 sco", false},
      {"C:\\Arbeit\\Tesu7.sco", "Tesu7 orc", "Tesu7 sco", false},
      {"C:\\Arbeit\\Tesu7", "Tesu7 orc", "Tesu7 sco", false},  // typed without extension
      // same case only: "Tesu7.ORC" is a base name, and Tesu7.ORC.orc does not exist
      {"c:\\Arbeit\\Tesu7.ORC", "aktuell orc", "aktuell sco", true},
      // one half of a pair: nothing is copied
      {"C:\\Arbeit\\Halb.orc", "aktuell orc", "aktuell sco", true},
      {"", "aktuell orc", "aktuell sco", false},          // cancelled
      {"C:\\a", "aktuell orc", "aktuell sco", false},     // 5 characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    // Reset on every round, since the successful cases overwrite both files.
    root.Write("c/Arbeit/Dozudava.orc", "aktuell orc");
    root.Write("c/Arbeit/Dozudava.sco", "aktuell sco");
    window->Form_Load();
    dialogs.messages.clear();
    starter.starts.clear();
    // Three editor windows are open: the orc, the sco (its title ends in " *") and Tesu.rsz. Only
    // the first two receive close messages, in that order, even when the choice is cancelled or
    // too short.
    windowSystem.windows = {{1, "NoteTab Light  -  C:\\Arbeit\\Dozudava.orc"},
                            {2, "NoteTab Light  -  C:\\Arbeit\\Dozudava.sco *"},
                            {3, "NoteTab Light  -  C:\\Arbeit\\Tesu.rsz"}};
    windowSystem.closeMessages.clear();
    dialogs.chosenFiles = {c.chosen};
    window->Command15.Click();
    EXPECT_EQ(windowSystem.closeMessages, (std::vector<platform::WindowId>{1, 2}));
    // The listing batch is started on every click, before the file dialog is opened.
    EXPECT_EQ(CommandLines(), std::vector<std::string>{"C:\\Arbeit\\directory3h.bat"});
    EXPECT_EQ(starter.starts[0].windowStyle, 1);
    EXPECT_EQ(ReadArbeit("Dozudava.orc"), c.orc);
    EXPECT_EQ(ReadArbeit("Dozudava.sco"), c.sco);
    EXPECT_EQ(dialogs.messages.size(), c.message ? 1u : 0u);
    // The window is locked and the editor buttons turn green even when nothing was copied.
    ExpectLocked(*window, false);  // recoloured also when nothing was copied
    EXPECT_EQ(window->Orcknopf.backColour(), kGreen);
    EXPECT_EQ(window->Scoknopf.backColour(), kGreen);
  }
}

// "L" replaces both files or neither: with either target protected, the score's copy cut short
// by a full disk after the orchestra's was made, or the score not put in place after the
// orchestra was, both stay as they were byte for byte, nothing is left beside them, and the
// message names the file that could not be written. Then, with the fault gone, the pair is
// restored.
TEST_F(RestoreTest, LWithATargetThatCannotBeWrittenKeepsBoth) {
  // Protected cases make the target read-only and lead to "Fehler beim Zugriff auf Pfad/Datei".
  // The other cases inject ENOSPC at the given stage of the target's write and lead to
  // "Datenträger voll", both for the copy and for putting the file in place.
  const struct {
    const char* label;
    const char* target;  // in C:\Arbeit
    bool protect;        // else a full disk at this stage of its copy
    platform::WriteStage stage;
    const char* message;
  } cases[] = {
      {"orchestra protected", "Dozudava.orc", true, platform::WriteStage::Copy,
       "Die Datei c:\\Arbeit\\Dozudava.orc konnte nicht geschrieben werden (Fehler beim Zugriff "
       "auf Pfad/Datei). Dozudava.orc und Dozudava.sco bleiben, wie sie sind."},
      {"score protected", "Dozudava.sco", true, platform::WriteStage::Copy,
       "Die Datei c:\\Arbeit\\Dozudava.sco konnte nicht geschrieben werden (Fehler beim Zugriff "
       "auf Pfad/Datei). Dozudava.orc und Dozudava.sco bleiben, wie sie sind."},
      {"the score's copy meets a full disk", "Dozudava.sco", false, platform::WriteStage::Copy,
       "Die Datei c:\\Arbeit\\Dozudava.sco konnte nicht geschrieben werden (Datenträger voll). "
       "Dozudava.orc und Dozudava.sco bleiben, wie sie sind."},
      {"the score not put in place", "Dozudava.sco", false, platform::WriteStage::Rename,
       "Die Datei c:\\Arbeit\\Dozudava.sco konnte nicht geschrieben werden (Datenträger voll). "
       "Dozudava.orc und Dozudava.sco bleiben, wie sie sind."},
  };
  // Each attempt chooses Tesu7.wav, so the failures below leave the same pair in question.
  const auto restore = [&] {
    dialogs.messages.clear();
    dialogs.chosenFiles = {"C:\\Arbeit\\Tesu7.wav"};
    window->Command15.Click();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path target = root / ("c/Arbeit/" + std::string(c.target));
    if (c.protect)
      fs::permissions(target, fs::perms(0444));
    else
      platform::SetWriteFaults(testing_support::FailAt(c.stage, target.string(), ENOSPC));
    restore();
    // The fault and the permissions are reset right after the click and before any check, so that
    // neither reaches the next case or the final restore.
    platform::SetWriteFaults({});
    fs::permissions(target, fs::perms(0644));
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(ReadArbeit("Dozudava.orc"), "aktuell orc");
    EXPECT_EQ(ReadArbeit("Dozudava.sco"), "aktuell sco");
    // The copy must leave no temporary file beside the targets, even when it fails.
    EXPECT_EQ(testing_support::BesideLeftovers(root / "c/Arbeit"), std::vector<std::string>{});
  }
  // With all faults gone, the same choice replaces both files and shows no message.
  restore();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ReadArbeit("Dozudava.orc"), "Tesu7 orc");
  EXPECT_EQ(ReadArbeit("Dozudava.sco"), "Tesu7 sco");
}

// "L" says that both files stay only when they do. Where the file system cannot exchange two
// names (a share, many FUSE folders), the orchestra's old file is kept under a hidden second
// name (a hard link, else a copy) while the pair is put in place, so a score that cannot be put
// in place after it leaves both as they were; where it cannot keep a second name at all, the
// pair is refused before either file is touched. A folder named like either target (with a file of the composer in it)
// refuses the pair as a single copy onto it does, and stays with its file; so does a score that
// is a link to the orchestra, and the message names both. When the orchestra's old text cannot
// be given back, the message says that it is replaced and names the file that keeps the old text
// beside it, under a name of its own.
TEST_F(RestoreTest, LSaysBothStayOnlyWhenTheyDo) {
  using platform::WriteStage;
  // The host paths of the two targets; the fault hook matches against these strings.
  const std::string orc = (root / "c/Arbeit/Dozudava.orc").string();
  const std::string sco = (root / "c/Arbeit/Dozudava.sco").string();
  // A fault returns err at the write stage given for the host path target.
  struct Fault {
    WriteStage stage;
    std::string target;
    int err;
  };
  // This suffix closes every message in which both files keep their text.
  const std::string both = " Dozudava.orc und Dozudava.sco bleiben, wie sie sind.";
  // EINVAL at Exchange and EPERM at Link switch the write to its fallback paths. ENOSPC gives
  // "Datenträger voll" and EACCES "Zugriff verweigert". A folder or a linked score gives "Zugriff
  // verweigert" without any injected fault. In the case where the orchestra is a folder, orcAfter
  // is null, since there is no file to read.
  const struct {
    const char* label;
    std::vector<Fault> faults;
    const char* folder;    // a target that is a folder
    const char* orcAfter;  // and the old text kept in Dozudava.orc.alt, if any
    const char* kept;
    std::string message;
    bool scoreLinked = false;  // Dozudava.sco a symbolic link to Dozudava.orc
  } cases[] = {
      {"no exchange, the score not put in place",
       {{WriteStage::Exchange, orc, EINVAL},
        {WriteStage::Exchange, sco, EINVAL},
        {WriteStage::Rename, sco, ENOSPC}},
       nullptr, "aktuell orc", nullptr,
       "Die Datei c:\\Arbeit\\Dozudava.sco konnte nicht geschrieben werden (Datenträger voll)." +
           both},
      {"neither an exchange nor a hard link (a copy keeps the old text), the score not put in "
       "place",
       {{WriteStage::Exchange, orc, EINVAL},
        {WriteStage::Exchange, sco, EINVAL},
        {WriteStage::Link, orc, EPERM},
        {WriteStage::Link, sco, EPERM},
        {WriteStage::Rename, sco, ENOSPC}},
       nullptr, "aktuell orc", nullptr,
       "Die Datei c:\\Arbeit\\Dozudava.sco konnte nicht geschrieben werden (Datenträger voll)." +
           both},
      {"neither an exchange nor a hard link nor a copy",
       {{WriteStage::Exchange, orc, EINVAL},
        {WriteStage::Exchange, sco, EINVAL},
        {WriteStage::Link, orc, EPERM},
        {WriteStage::Link, sco, EPERM},
        {WriteStage::KeepCopy, orc, EACCES}},
       nullptr, "aktuell orc", nullptr,
       "Die Datei c:\\Arbeit\\Dozudava.orc konnte nicht geschrieben werden (Zugriff verweigert)." +
           both},
      {"the orchestra a folder", {}, "Dozudava.orc", nullptr, nullptr,
       "Die Datei c:\\Arbeit\\Dozudava.orc konnte nicht geschrieben werden (Zugriff verweigert)." +
           both},
      {"the score a folder", {}, "Dozudava.sco", "aktuell orc", nullptr,
       "Die Datei c:\\Arbeit\\Dozudava.sco konnte nicht geschrieben werden (Zugriff verweigert)." +
           both},
      {"the orchestra's old text cannot be given back",
       {{WriteStage::Rename, sco, ENOSPC}, {WriteStage::Restore, orc, EIO}},
       nullptr, "Tesu7 orc", "aktuell orc",
       "Die Datei c:\\Arbeit\\Dozudava.sco konnte nicht geschrieben werden (Datenträger voll). "
       "Die Datei c:\\Arbeit\\Dozudava.orc ist schon ersetzt; ihr alter Text konnte nicht "
       "zurückgeholt werden und steht in c:\\Arbeit\\Dozudava.orc.alt."},
      {"the score a link to the orchestra", {}, nullptr, "aktuell orc", nullptr,
       "Die Datei c:\\Arbeit\\Dozudava.sco konnte nicht geschrieben werden (Zugriff verweigert): "
       "sie ist dieselbe Datei wie c:\\Arbeit\\Dozudava.orc." +
           both,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The orchestra is reset at the start of each round and the score at its end, so every case
    // starts with both "aktuell" texts.
    root.Write("c/Arbeit/Dozudava.orc", "aktuell orc");
    const std::string folder = c.folder ? c.folder : "";
    if (c.folder) {
      // Replaces the target file with a folder of the same name that holds a note of the composer;
      // the note must survive the refused pair.
      fs::remove(root / "c/Arbeit" / folder);
      root.Write("c/Arbeit/" + folder + "/Notizen.txt", "vom Komponisten");
    }
    if (c.scoreLinked) {
      fs::remove(root / "c/Arbeit/Dozudava.sco");
      // The link target is relative, so the score link resolves to the orchestra in the same
      // folder.
      fs::create_symlink("Dozudava.orc", root / "c/Arbeit/Dozudava.sco");
    }
    // The hook returns the errno of the first matching fault, and 0 means the stage succeeds. It
    // captures the case by reference and is cleared right after the click, while that case is
    // still alive.
    platform::SetWriteFaults([&](WriteStage stage, const std::string& host) {
      for (const Fault& f : c.faults)
        if (f.stage == stage && f.target == host) return f.err;
      return 0;
    });
    dialogs.messages.clear();
    dialogs.chosenFiles = {"C:\\Arbeit\\Tesu7.wav"};
    window->Command15.Click();
    platform::SetWriteFaults({});
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    if (c.folder) {
      // The note must be unchanged. The folder is then removed so that the next round can write a
      // plain file in its place.
      EXPECT_EQ(ReadArbeit(folder + "/Notizen.txt"), "vom Komponisten");
      fs::remove_all(root / "c/Arbeit" / folder);
    }
    if (c.orcAfter) {
      EXPECT_EQ(ReadArbeit("Dozudava.orc"), c.orcAfter);
    }
    if (c.scoreLinked) {
      // The link must remain a link rather than become a file. It is removed so that the plain
      // score can be written back below.
      EXPECT_TRUE(fs::is_symlink(root / "c/Arbeit/Dozudava.sco"));
      fs::remove(root / "c/Arbeit/Dozudava.sco");
    } else if (folder != "Dozudava.sco") {
      EXPECT_EQ(ReadArbeit("Dozudava.sco"), "aktuell sco");
    }
    root.Write("c/Arbeit/Dozudava.sco", "aktuell sco");
    EXPECT_EQ(testing_support::BesideLeftovers(root / "c/Arbeit"), std::vector<std::string>{});
    // Dozudava.orc.alt exists only in the case where the old orchestra text could not be restored,
    // and it holds that text. It is removed so that the following cases start without it.
    EXPECT_EQ(fs::exists(root / "c/Arbeit/Dozudava.orc.alt"), c.kept != nullptr);
    if (c.kept) {
      EXPECT_EQ(ReadArbeit("Dozudava.orc.alt"), c.kept);
      fs::remove(root / "c/Arbeit/Dozudava.orc.alt");
    }
  }
}

TEST_F(RestoreTest, LWithoutTheListingChangesNothing) {
  // When the listing cannot be started, the click stops before the file dialog. Unlike a cancelled
  // choice, it leaves Command3 enabled and StartStoppFix neutral.
  starter.missing = {"C:\\Arbeit\\directory3h.bat"};
  dialogs.chosenFiles = {"C:\\Arbeit\\Tesu7.wav"};
  window->Command15.Click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("C:\\Arbeit\\directory3h.bat"), std::string::npos);
  EXPECT_TRUE(dialogs.fileRequests.empty());
  EXPECT_EQ(ReadArbeit("Dozudava.orc"), "aktuell orc");
  EXPECT_TRUE(window->Command3.enabled());
  EXPECT_EQ(window->StartStoppFix.backColour(), kNeutral);
}

// --------------------------------------------------------------------- the end

TEST_F(LauncherTest, CommandTenAndLabel17EndTheProgram) {
  // A click on Command10, a mouse move over Label17, and a direct EndProgram call each end the
  // program by throwing ProgramEnd.
  EXPECT_THROW(window->Command10.Click(), common::ProgramEnd);
  EXPECT_THROW(window->Label17.MouseMove(), common::ProgramEnd);
  EXPECT_THROW(window->EndProgram(), common::ProgramEnd);
  EXPECT_FALSE(fs::exists(root / "c/Arbeit/Tesu.ini"));  // nothing saved
}

// --------------------------------------------------------------------- plug-in templates

TEST_F(LauncherTest, PluginTemplateButtonsWriteAndOpenTheirFiles) {
  const struct {
    const char* button;
    const char* file;
    const char* commandLine;
  } cases[] = {
      {"Command16", "Default-Einzelton.plg",
       "C:\\Arbeit\\Editor\\NoteTab.exe C:\\Arbeit\\Default-Einzelton.plg"},
      {"Command17", "Default-Dauerton.plg",
       "C:\\Arbeit\\Editor\\NoteTab.exe C:\\Arbeit\\Default-Dauerton.plg"},
  };
  // The expected templates are read from the golden folder under the build's ORMILA_TEST_DATA.
  const fs::path golden = fs::path(ORMILA_TEST_DATA) / "golden" / "csound";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string want = platform_test::ReadHostFile(golden / c.file);
    starter.starts.clear();
    forms::Button& b = Button(c.button);
    b.Click();
    EXPECT_EQ(ReadArbeit(c.file), want);
    // Edits to the template in the work folder are overwritten by the next click, not kept.
    root.Write(std::string("c/Arbeit/") + c.file, "vom Benutzer geändert\r\n");
    b.Click();  // the second click gives the same file again
    EXPECT_EQ(ReadArbeit(c.file), want);
    // Each click opens the template in the editor, so the same command line appears twice.
    EXPECT_EQ(CommandLines(), (std::vector<std::string>{c.commandLine, c.commandLine}));
    EXPECT_EQ(starter.starts[0].windowStyle, 2);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LauncherTest, APluginTemplateThatCannotBeWrittenIsReported) {
  // Without the work folder the template cannot be written. The message names the file, nothing is
  // started, and file number 5 is not left open.
  fs::remove_all(root / "c/Arbeit");
  window->Command16.Click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("c:\\Arbeit\\Default-Einzelton.plg"), std::string::npos);
  EXPECT_TRUE(starter.starts.empty());
  EXPECT_FALSE(window->files.IsOpen(5));
}

// "u" and "Cool" steer the next "Cso1" run of the example project (time selection 1 to 5.5 s,
// marked points at 1 and 6.5 s).
class ToggledRunTest : public LauncherTest {
 public:
  // Copies the example project and its settings from the source tree into the work folder, adds a
  // four-byte Klang.wav, and then loads the window so that it reads those settings.
  ToggledRunTest() {
    const fs::path examples = fs::path(ORMILA_SOURCE_DIR) / "examples";
    project = platform_test::ReadHostFile(examples / "Gleiten.rpp");
    root.Write("c/Arbeit/Gleiten.rpp", project);
    root.Write("c/Arbeit/Tesu.ini", platform_test::ReadHostFile(examples / "Tesu.ini"));
    root.Write("c/Arbeit/Klang.wav", "RIFF");
    window->Form_Load();
  }
  // The project line number of the point line that starts with `start`.
  long LineOf(const std::string& start) const {
    // Lines are counted from 1, and a last line without a newline is still searched. For the
    // project "a\nPT 1\n" and the start "PT 1" the result is 2; a start found nowhere gives -1.
    long n = 0;
    size_t pos = 0;
    while (pos < project.size()) {
      ++n;
      const size_t end = project.find('\n', pos);
      const std::string line = project.substr(pos, end - pos);
      if (line.find(start) != std::string::npos) return n;
      if (end == std::string::npos) break;
      pos = end + 1;
    }
    return -1;
  }
  std::string project;
};

TEST_F(ToggledRunTest, UMakesTheRunTakeTheTimeSelection) {
  // As loaded, the run takes the marked points, so the range ends at the point at 6.5 s. After one
  // click on u clears UseStartStopPoints, the range follows the 1 to 5.5 s selection and ends at
  // the point at 4 s.
  const struct {
    bool pressU;
    const char* first;
    const char* last;
  } cases[] = {{false, "PT 1 0.25118864", "PT 6.5 0.01"}, {true, "PT 1 0.25118864", "PT 4 0.89125094"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pressU ? "u pressed" : "as started");
    // Each round reloads the window, so u is pressed at most once per case.
    window->Form_Load();
    if (c.pressU) window->Command7.Click();
    window->Command3.Click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(s().RangeStartLine, LineOf(c.first));
    EXPECT_EQ(s().RangeEndLine, LineOf(c.last));
    const std::string toneList = ReadArbeit("Tesu.rsz");
    // The tone list mentions 6.5 only when the marked points are used.
    EXPECT_EQ(toneList.find("6.5") == std::string::npos, c.pressU) << toneList;
  }
}

TEST_F(ToggledRunTest, CoolMakesTheRunStartTheBuildWithoutTheAudioEditor) {
  // Cool is cleared before the run, so the run's last start is the program without the audio
  // editor.
  window->Cool.Click();
  window->Command3.Click();
  ASSERT_FALSE(starter.starts.empty());
  EXPECT_EQ(starter.starts.back().commandLine, "C:\\Arbeit\\VB\\Tesu01\\TalvikTe2.exe");
}

}  // namespace
}  // namespace envelope_test
