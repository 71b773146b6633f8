// Starting a program by its command line, the Windows way, without waiting.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"

namespace platform {

// 1 normal with focus, 2 minimised with focus; a hint only here.
enum WindowStyle : int { kHidden = 0, kNormalFocus = 1, kMinimizedFocus = 2 };

// A program that is there but cannot be run: error 75, whose text says so with the system's
// cause, "Datei nicht ausführbar (Permission denied)", or, when no new process can be made,
// "Kein neuer Prozess möglich (...)". A program that is not there is error 53.
class CannotRunError : public common::RuntimeError {
 public:
  enum class Step { kProgram, kProcess };
  CannotRunError(int systemError, Step step);
  int systemError() const { return systemError_; }
  // The system's cause alone, as strerror gives it.
  const std::string& cause() const { return cause_; }

 private:
  int systemError_;
  std::string cause_;
};

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts the program detached (it outlives the starter) and returns a task id; never waits.
  // No program found is error 53; a program that is there but cannot be run is CannotRunError.
  virtual double StartProgram(std::string_view commandLine, int windowStyle) = 0;
};

// Records the starts; a command line in `missing` fails with error 53.
class FakeProgramStarter : public ProgramStarter {
 public:
  struct Start {
    std::string commandLine;
    int windowStyle;
  };
  double StartProgram(std::string_view commandLine, int windowStyle) override;
  std::vector<Start> starts;
  std::vector<std::string> missing;
};

// A command line read the Windows way.
struct Command {
  std::filesystem::path program;       // the host file found
  std::vector<std::string> arguments;  // Windows drive paths already turned into host paths
  bool batch = false;                  // a ".bat" file, run by the batch runner
};

// A quoted first token is the program; an unquoted line is cut at each blank from the left until
// the part before it names an existing program. A drive path goes through the drive map, a name
// without a folder is looked up in PATH, anything else is used as it is; "X.exe" is the host file
// "X.exe" or "X". The rest is split at blanks (quotes group). Error 53 when no program is found;
// CannotRunError when no place holds a runnable program but one holds a file that this process may
// not run (no execute bit; a batch it may not read).
Command ReadCommandLine(std::string_view commandLine);

// The program part as cmd names it in its messages: the quoted text, or the first word.
std::string CommandName(std::string_view commandLine);

// The process arguments for a command: the program and its arguments, or the batch runner and
// the batch. Error 53 when a batch is to run and the batch runner cannot be found.
std::vector<std::string> ProcessArguments(const Command& command);

// The batch runner "ormila-batch": beside the running executable, else in PATH; empty when absent.
std::filesystem::path BatchRunnerPath();

// Starts `argv` with this process's environment, in which ORMILA_DRIVES names the drive root in
// use. Detached: in a session of its own, not a child of this process, input from /dev/null.
// Returns the process id once the program runs; CannotRunError when no process can be made or the
// program cannot be executed (the new process reports the cause of a failed exec back).
long SpawnProcess(const std::vector<std::string>& argv, bool detached);

// Starts programs as processes of the host.
class SystemProgramStarter : public ProgramStarter {
 public:
  double StartProgram(std::string_view commandLine, int windowStyle) override;
};

}  // namespace platform
