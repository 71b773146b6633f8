/*
 * Tests how drive-letter command lines are turned into host programs, arguments and errors, and
 * how SystemProgramStarter launches them. Each fixture test gets a temporary drive root that both
 * ORMILA_DRIVES and the in-process drive map point at, plus a bin folder at the front of PATH;
 * both variables are restored afterwards. Parameterized cases write host files below the root,
 * read a command line, and compare the found program, the mapped arguments, and any error number
 * (53 for missing, 75 for not runnable) and text. Two tests start real scripts that record their
 * input, arguments and environment to a file.
 */
#include "platform/program_start.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "platform/drive_map.h"
#include "platform/temp_drive_root.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using platform_test::Env;
using platform_test::ReadHostFile;
using platform_test::RestoreEnv;
using platform_test::WriteHostFile;
using Clock = std::chrono::steady_clock;

// Polls every 20 ms until the limit passes; the check after the loop catches a file that appeared
// during the last sleep.
bool WaitForFile(const fs::path& path, std::chrono::seconds limit) {
  for (auto end = Clock::now() + limit; Clock::now() < end;) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return fs::exists(path);
}

// A drive root of the test's own, with a folder for PATH in it; ORMILA_DRIVES and PATH are
// restored afterwards.
class ProgramStartTest : public testing::Test {
 protected:
  // The environment variable is set so that started programs see the same root; SetDrives sets it
  // for this process.
  void SetUp() override {
    drive_.MakeFolder("c/Arbeit");
    setenv("ORMILA_DRIVES", root_.c_str(), 1);
    SetDrives(DriveMap(root_));
    // A folder on PATH for programs named without a folder.
    drive_.MakeFolder("bin");
    // Falls back to /usr/bin:/bin when PATH was unset, so the scripts can still find sh, sleep and
    // mv.
    setenv("PATH", (bin_.string() + ":" + savedPath_.value_or("/usr/bin:/bin")).c_str(), 1);
  }
  void TearDown() override {
    RestoreEnv("ORMILA_DRIVES", savedDrives_);
    RestoreEnv("PATH", savedPath_);
    // Rebuilds the drive map from the restored environment, so later tests see the original
    // drives.
    SetDrives(DriveMap::FromEnvironment());
  }

  // Host path of a file below drive C, e.g. C("Arbeit/x") is root_/c/Arbeit/x.
  fs::path C(const std::string& rest) const { return root_ / "c" / rest; }

  std::optional<std::string> savedDrives_ = Env("ORMILA_DRIVES");
  std::optional<std::string> savedPath_ = Env("PATH");
  platform_test::TempDriveRoot drive_;
  // root_ and bin_ are initialized from drive_, so they must stay declared after it; members are
  // built in declaration order.
  const fs::path root_ = drive_.root();
  const fs::path bin_ = drive_ / "bin";
};

// The smallest runnable program: a shell script that exits 0.
const char kScript[] = "#!/bin/sh\nexit 0\n";

struct ReadCase {
  const char* name;
  const char* commandLine;
  const char* program;  // below the drive root ("bin/..." is in the PATH folder)
  std::vector<std::string> arguments;  // "@c/..." stands for that path below the drive root
  bool batch;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.commandLine; }

class CommandLineReading : public ProgramStartTest,
                           public testing::WithParamInterface<ReadCase> {};

TEST_P(CommandLineReading, FindsTheProgramAndMapsArguments) {
  WriteHostFile(C("Programme/Cakewalk/SONAR 1/SONAR.EXE"), kScript, true);
  WriteHostFile(C("cool/COOL96.exe"), kScript, true);
  WriteHostFile(C("Arbeit/Editor/NoteTab"), kScript, true);
  WriteHostFile(C("Arbeit/Editor/NoteTab.exe"), kScript);  // not runnable: the runnable one wins
  WriteHostFile(C("Arbeit/Sample.mid"), "MThd");
  // A batch file with Windows line ends; only its .bat name matters for reading.
  WriteHostFile(C("Arbeit/cs06b2.bat"), " REM\r\n");
  WriteHostFile(bin_ / "werkzeug", kScript, true);

  const ReadCase& c = GetParam();
  Command command = ReadCommandLine(c.commandLine);
  EXPECT_EQ(command.program, root_ / c.program);
  std::vector<std::string> arguments;
  for (const std::string& a : c.arguments)
    arguments.push_back(a.rfind("@", 0) == 0 ? (root_ / a.substr(1)).string() : a);
  EXPECT_EQ(command.arguments, arguments);
  EXPECT_EQ(command.batch, c.batch);
}

// The cases show that drive letters and folder names match regardless of case, that arguments are
// mapped even when no such file exists, and that "NoteTab.exe" resolves to the runnable file
// without the extension.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineReading,
    testing::Values(
        ReadCase{"BlankInFolderName",
                 "C:\\Programme\\Cakewalk\\SONAR 1\\SONAR.EXE C:\\Arbeit\\Sample.mid",
                 "c/Programme/Cakewalk/SONAR 1/SONAR.EXE", {"@c/Arbeit/Sample.mid"}, false},
        ReadCase{"QuotedProgramAndArgument", " \"c:\\cool\\COOL96.exe\" \"C:\\Arbeit\\Dozudava.wav\"",
                 "c/cool/COOL96.exe", {"@c/Arbeit/Dozudava.wav"}, false},
        ReadCase{"ExeFoundWithoutItsExtensionAndTwoBlanks",
                 "C:\\Arbeit\\Editor\\NoteTab.exe  c:\\arbeit\\Tesu.rsz", "c/Arbeit/Editor/NoteTab",
                 {"@c/Arbeit/Tesu.rsz"}, false},
        ReadCase{"NameFoundInPathQuotesGroup", "werkzeug -o \"eins zwei\" C:\\Arbeit\\x.sco drei",
                 "bin/werkzeug", {"-o", "eins zwei", "@c/Arbeit/x.sco", "drei"}, false},
        ReadCase{"BatchInOtherCase", "c:\\ARBEIT\\CS06B2.BAT", "c/Arbeit/cs06b2.bat", {}, true}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

class CommandLineNotFound : public ProgramStartTest,
                            public testing::WithParamInterface<const char*> {};

// Only SONAR 1 exists; the other folder, a bracketed name, a bare folder, an empty line, a quote
// that ends at "SONAR", and an unknown bare name must all fail with 53.
TEST_P(CommandLineNotFound, IsError53) {
  WriteHostFile(C("Programme/Cakewalk/SONAR 1/SONAR.EXE"), kScript, true);
  try {
    ReadCommandLine(GetParam());
    FAIL() << "no error for: " << GetParam();
  } catch (const common::RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineNotFound,
    testing::Values("C:\\Programme\\Cakewalk\\SONAR 2\\SONAR.EXE C:\\Arbeit\\Sample.mid",
                    " [c:\\arbeit\\cs06b.bat]", "C:\\Arbeit", "",
                    "\"C:\\Programme\\Cakewalk\\SONAR\" 1\\SONAR.EXE", "gibt-es-nicht-xyz.exe"));

TEST(CommandNameTest, NamesTheProgramPartAsWritten) {
  const std::pair<const char*, const char*> cases[] = {
      {" [c:\\arbeit\\cs06b.bat]", "[c:\\arbeit\\cs06b.bat]"},
      {" \"c:\\cool\\COOL96.exe\" \"C:\\Arbeit\\Dozudava.wav\"", "c:\\cool\\COOL96.exe"},
      {" csound -o C:\\Arbeit\\Dozudava.wav", "csound"},
  };
  // The program part is returned as written: leading blanks and quotes are dropped, but no lookup
  // happens, so brackets and backslashes stay.
  for (const auto& [line, name] : cases) EXPECT_EQ(CommandName(line), name) << line;
}

TEST_F(ProgramStartTest, NoProgramIsError53FromTheStarter) {
  SystemProgramStarter starter;
  try {
    starter.StartProgram("C:\\Programme\\Samplitude\\sam.exe C:\\Arbeit\\x.wav", kNormalFocus);
    FAIL() << "no error";
  } catch (const common::RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
  }
}

// What a start gives for a program that is missing, or there but not runnable: the error number,
// and for the second the system's cause in the text.
struct FailedStartCase {
  const char* name;
  const char* file;  // written below C:\ unless empty
  const char* bytes;
  bool executable;
  const char* commandLine;
  int number;
  int cause;  // errno whose text the message carries; 0 for a missing program
};

void PrintTo(const FailedStartCase& c, std::ostream* os) { *os << c.commandLine; }

class FailedStart : public ProgramStartTest, public testing::WithParamInterface<FailedStartCase> {};

TEST_P(FailedStart, SaysWhetherTheProgramIsMissingOrCannotBeRun) {
  const FailedStartCase& c = GetParam();
  // An empty file name writes nothing, which gives the missing-program case.
  if (*c.file) WriteHostFile(C(c.file), c.bytes, c.executable);
  try {
    SystemProgramStarter().StartProgram(c.commandLine, kMinimizedFocus);
    FAIL() << "no error";
  } catch (const common::RuntimeError& e) {
    EXPECT_EQ(e.number(), c.number);
    // A missing program always gives the fixed text; an unrunnable one appends the system text for
    // its errno.
    EXPECT_EQ(e.text(), c.cause == 0 ? std::string("Datei nicht gefunden")
                                     : "Datei nicht ausführbar (" +
                                           std::string(std::strerror(c.cause)) + ")");
  }
}

// A file that exists but cannot be run gives 75 even when exec reports ENOENT for a missing
// interpreter; a file without "#!" gives ENOEXEC, one without the execute bit gives EACCES.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedStart,
    testing::Values(
        FailedStartCase{"Missing", "", "", false, "C:\\Arbeit\\VB\\Tesu01\\TalvikTe.exe", 53, 0},
        FailedStartCase{"NoExecuteBit", "Arbeit/VB/Tesu01/TalvikTe.exe", kScript, false,
                        "C:\\Arbeit\\VB\\Tesu01\\TalvikTe.exe", 75, EACCES},
        FailedStartCase{"NoExecuteBitWithoutExe", "Arbeit/VB/Tesu01/TalvikTe", kScript, false,
                        "C:\\Arbeit\\VB\\Tesu01\\TalvikTe.exe", 75, EACCES},
        FailedStartCase{"DataFileBeforeArguments", "Arbeit/Sample.mid", "MThd", false,
                        "C:\\Arbeit\\Sample.mid C:\\Arbeit\\x.wav", 75, EACCES},
        FailedStartCase{"WrongFormat", "cool/COOL96", "kein Programm\r\n", true,
                        "\"c:\\cool\\COOL96.exe\" \"C:\\Arbeit\\Dozudava.wav\"", 75, ENOEXEC},
        FailedStartCase{"InterpreterMissing", "Arbeit/Editor/NoteTab", "#!/gibt/es/nicht\n", true,
                        "C:\\Arbeit\\Editor\\NoteTab.exe  c:\\arbeit\\Tesu.rsz", 75, ENOENT}),
    [](const testing::TestParamInfo<FailedStartCase>& info) {
      return std::string(info.param.name);
    });

// The started program sleeps, then writes what it got: its standard input and its arguments.
const char kRecorder[] =
    "#!/bin/sh\n"
    "sleep 1\n"
    "out=$1\n"
    "{ readlink /proc/self/fd/0; printf '%s\\n' \"$@\"; echo \"$ORMILA_DRIVES\"; } > \"$out.tmp\"\n"
    "mv \"$out.tmp\" \"$out\"\n";

TEST_F(ProgramStartTest, StartedProgramOutlivesTheStarterDetached) {
  WriteHostFile(C("Arbeit/Werkzeug/recorder"), kRecorder, true);
  const fs::path result = C("Arbeit/ergebnis.txt");

  // The starter is a process of its own that ends right after starting.
  int pidPipe[2];
  ASSERT_EQ(pipe(pidPipe), 0);
  auto begin = Clock::now();
  // The starter runs in a forked child, so the test can check that the program outlives it.
  pid_t starterProcess = fork();
  ASSERT_GE(starterProcess, 0);
  if (starterProcess == 0) {
    // Stays -1 if the start throws, so the parent's ASSERT_GT reports the failure instead of the
    // child dying silently.
    double id = -1;
    try {
      id = SystemProgramStarter().StartProgram(
          "C:\\Arbeit\\Werkzeug\\recorder.exe c:\\arbeit\\ergebnis.txt \"zwei Worte\"",
          kMinimizedFocus);
    } catch (...) {
    }
    [[maybe_unused]] ssize_t n = write(pidPipe[1], &id, sizeof id);
    _exit(0);
  }
  close(pidPipe[1]);
  double id = -1;
  // The child's id arrives as a raw double through the pipe.
  ASSERT_EQ(read(pidPipe[0], &id, sizeof id), static_cast<ssize_t>(sizeof id));
  close(pidPipe[0]);
  int status = 0;
  waitpid(starterProcess, &status, 0);
  auto elapsed = Clock::now() - begin;

  // The recorder sleeps one second, so finishing under 800 ms shows that the starter did not wait
  // for it.
  EXPECT_LT(elapsed, std::chrono::milliseconds(800)) << "the starter waited";
  ASSERT_GT(id, 0);
  auto pid = static_cast<pid_t>(id);
  EXPECT_FALSE(fs::exists(result)) << "finished before the starter ended";
  // A different session id shows that the started program was put into a session of its own.
  EXPECT_NE(getsid(pid), getsid(0)) << "in the session of the test process";
  // waitpid fails because the program was the starter's child, not the test process's.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1) << "a child of the test process";

  ASSERT_TRUE(WaitForFile(result, std::chrono::seconds(10)));
  // Expected lines: standard input on /dev/null, the mapped result path, "zwei Worte" as one
  // argument, and the inherited drive root.
  EXPECT_EQ(ReadHostFile(result), "/dev/null\n" + result.string() + "\nzwei Worte\n" +
                                  root_.string() + "\n");
}

TEST_F(ProgramStartTest, BatchIsRunByTheBatchRunner) {
  // ORMILA_BINARY_DIR comes from the build; the batch runner must be built before this test.
  const fs::path runnerFolder = fs::path(ORMILA_BINARY_DIR) / "apps";
  ASSERT_TRUE(fs::exists(runnerFolder / "ormila-batch")) << "ormila-batch is not built";
  // The runner folder goes first on PATH so that the starter finds ormila-batch.
  setenv("PATH", (runnerFolder.string() + ":" + std::getenv("PATH")).c_str(), 1);
  WriteHostFile(C("Arbeit/Werkzeug/recorder"), kRecorder, true);
  // The batch runs the recorder with one argument, so the expected output has no second argument
  // line.
  WriteHostFile(C("Arbeit/mach.bat"),
            " REM C:\\Arbeit\\mach.bat\r\n C:\\Arbeit\\Werkzeug\\recorder.exe C:\\Arbeit\\aus.txt\r\n");

  double id = SystemProgramStarter().StartProgram("C:\\Arbeit\\mach.bat", kNormalFocus);
  EXPECT_GT(id, 0);
  const fs::path result = C("Arbeit/aus.txt");
  ASSERT_TRUE(WaitForFile(result, std::chrono::seconds(10)));
  EXPECT_EQ(ReadHostFile(result), "/dev/null\n" + result.string() + "\n" + root_.string() + "\n");
}

}  // namespace
}  // namespace platform
