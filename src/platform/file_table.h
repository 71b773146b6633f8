// Numbered text files: open under a fixed number for input, output or append, read lines, print
// lines, test for the end, close. Lines end at CR LF, a lone CR or a lone LF; written lines end in
// CR LF. The system's files are Windows-1252 on disk (or UTF-8 where they hold names in other
// scripts, see Encoding) and UTF-8 inside the program. Also the file functions around it: whole
// files, copies and the current folder (each defined in the file named after it). They build on
// the layer's inner file functions, each on those before it: write_support.h (the system's
// errors, the read-only check, a new file put in place), beside_files.h (the new files beside
// their targets, the leftovers of killed writers) and put_in_place.h (a group put in place whole
// or not at all). The fault-injection seam has a header of its own (write_fault_seam.h).
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "platform/line_scanner.h"

namespace platform {

class DriveMap;

enum class Encoding {
  Cp1252,  // the system's own files
  // REAPER projects, and the files that hold names the composer chose (which REAPER may have
  // given in any script): read as UTF-8 when the file is valid UTF-8, else as Windows-1252;
  // written in Windows-1252 when every character of the whole file has a place there and its
  // Windows-1252 bytes are not valid UTF-8 (so a file of umlauts stays as it always was), else
  // in UTF-8, so that the file reads back to the text written (see common::Cp1252OrUtf8Bytes).
  Utf8OrCp1252,
};

class FileTable {
 public:
  FileTable();  // uses the process drive map
  explicit FileTable(const DriveMap& drives);
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // Errors: 55 number already open, 53 file missing (input), 76 folder missing, 70 no access.
  // Opening for writing refuses a file that is read-only (see IsReadOnlyFile in write_support.h)
  // with 75, as the original platform does, before anything is written; it also removes the
  // hidden leftovers of writers that were killed in that folder (see PrepareWriting in
  // beside_files.h).
  void OpenInput(int number, std::string_view path, Encoding encoding = Encoding::Cp1252);
  void OpenOutput(int number, std::string_view path);
  void OpenAppend(int number, std::string_view path);
  // Output that reaches `path` only when closed: a failure before Close leaves the old file whole
  // (the new text is written hidden beside it, in a file named after the target and this process,
  // and put in place by Close; a table destroyed with the file still open drops the new text).
  // The new file is flushed to the disk before it is put in place, and its folder after that, so
  // that a crash finds the old file or the new one, whole. The new file gets the permission bits
  // of the file it replaces. With Utf8OrCp1252 the text is kept until Close, which chooses the
  // code for the whole file and writes it then. A target that is a symbolic link stays one: the
  // new file is written beside the file it points to and put in place there. A target that is
  // neither a file nor missing (a folder, a pipe) is refused with 75.
  void OpenOutputReplacing(int number, std::string_view path,
                           Encoding encoding = Encoding::Cp1252);

  bool IsOpen(int number) const;
  // The lowest file number not in use.
  int FreeFile() const;
  // Next line without its ending; 62 at the end, 52 when the number is not open, 54 for output.
  std::string LineInput(int number);
  bool Eof(int number) const;
  // The rest of an input file's text from the current line on, decoded, in one piece (empty at
  // the end); the file stands at its end afterwards. 52 when the number is not open, 54 for output.
  std::string InputRest(int number);
  // Writes the text and CR LF. A failure of the system while a file is written, flushed, closed
  // or put in place is 61 when the disk is full, 70 when access is denied, else 57. An appended
  // file whose write, flush or close failed is cut back to the length it had when it was opened
  // (removed, when the append made it).
  void Print(int number, std::string_view line);
  // Writes the text without a line end (the last line of a file that ends without one).
  void PrintText(int number, std::string_view text);
  void Close(int number);  // closing a number that is not open does nothing
  // Closes without putting a replacing output in place: the new text is dropped, the old file
  // stays as it was. Other files are closed as by Close.
  void Discard(int number);
  void CloseAll();

  // Files written as a group: CloseHeld completes a replacing output beside its target but keeps
  // the old file in place; PutHeldInPlace then puts every held file in place, in the order they
  // were closed, all or none (see CopyFilesTogether); DropHeld (or the end of the table) removes
  // them, leaving the old files. A replacing output opened on the same file as a held one (a link
  // to it, or a second hard link) is refused with 75, whose text names both; an old text that
  // cannot be given back when the group fails is kept under a name of its own, which the error's
  // text names ("... Der alte Text von <target> steht in <target>.alt.").
  void CloseHeld(int number);
  void PutHeldInPlace();
  void DropHeld();
  // How many old texts failed groups of this table have kept under names of their own so far.
  size_t KeptOldTextCount() const { return kept_.size(); }
  // `error` whose text also names the old texts kept since there were `from` of them, each as
  // PutHeldInPlace names it; a target whose old text was kept before is left out, for the file
  // kept first holds the older text (a group that fails again keeps the new text of the one
  // before).
  common::RuntimeError NamingKeptOldTexts(const common::RuntimeError& error, size_t from) const;

 private:
  struct File;
  File& Get(int number, bool forInput);
  // Removes the number from the table and gives its file (nullptr when it is not open).
  std::unique_ptr<File> Take(int number);
  const File* Find(int number) const;
  void OpenWriting(int number, std::string_view path, const char* mode, bool replacing,
                   Encoding encoding = Encoding::Cp1252);
  void Write(File& f, std::string_view text);

  const DriveMap* drives_;
  std::map<int, std::unique_ptr<File>> files_;
  struct Held {
    std::filesystem::path temp, target;  // the new file and the file it replaces
    std::string name;                    // the target as the system named it
    bool viaLink;                        // the name is a link to the target
  };
  std::vector<Held> held_;
  struct KeptOldText {
    std::string target;  // as the system named it
    std::string kept;    // the file that holds its old text, as a message names it
  };
  std::vector<KeptOldText> kept_;
};

// ---- whole files (file_table.cpp)

// The whole text of a Windows-1252 file, decoded. Errors as OpenInput.
std::string ReadWholeFile(std::string_view path);

bool FileExists(std::string_view path);

// ---- copies (file_copy.cpp)

// Copies a file (53 when the source is missing, 76 when the target folder is missing, 75 when the
// target is read-only, 61 when the disk is full, 57 for an error of the device, else 70). The copy
// is made beside the target, flushed to the disk and put in place when complete, with the
// permission bits of the target it replaces (of the source where there is none), and always
// writable by its owner: a failed copy leaves the target as it was; a file copied onto itself is
// left as it is.
void CopyFile(std::string_view source, std::string_view target);

// One copy of a group: a source and its target.
struct FileCopy {
  std::string source, target;
};

// The error of a group of copies, which copy of the group (its place in the list) it met, and
// the copies before it whose targets could not get their old text back when it failed (normally
// none, for every target is as it was): each one's place and the name of the file that holds its
// old text now ("" for a target that was not there before). A copy refused because its target is
// the same file as an earlier one's names that one (`sameAs`).
class GroupCopyError : public common::RuntimeError {
 public:
  struct Replaced {
    size_t index;      // the copy's place in the list
    std::string kept;  // the file that holds the target's old text, as a message names it
  };
  GroupCopyError(const common::RuntimeError& error, size_t index,
                 std::vector<Replaced> replaced = {}, std::optional<size_t> sameAs = std::nullopt)
      : common::RuntimeError(error),
        index_(index),
        replaced_(std::move(replaced)),
        sameAs_(sameAs) {}
  size_t index() const { return index_; }
  const std::vector<Replaced>& replaced() const { return replaced_; }
  std::optional<size_t> sameAs() const { return sameAs_; }

 private:
  size_t index_;
  std::vector<Replaced> replaced_;
  std::optional<size_t> sameAs_;
};

// Copies a group of files whole or not at all: every source and every target is checked before
// the first byte is copied (the errors of CopyFile; a target must be a file or not there: a
// folder or anything else is refused with 70, and so is a target that is the same file as an
// earlier one's, see SameFile in put_in_place.h), every copy is made beside its target, and only
// when all are complete are they put in place, in the order given (as PutHeldInPlace does). A
// target that is a symbolic link stays one: the file it points to gets the copy. A failure
// leaves every target as it was and nothing beside them, and raises GroupCopyError; one met when
// a later copy is put in place gives the earlier targets their old text back (kept as
// PutAllInPlace keeps them; where it cannot, the group is refused before any target is touched;
// an old text that then cannot be given back is kept under a name of its own, see replaced()).
// CopyFile is the group of one copy.
void CopyFilesTogether(const std::vector<FileCopy>& copies);

// ---- the current folder (current_folder.cpp)

// Current folder, a Windows path as the system set it ("C:\Arbeit\").
void ChangeFolder(std::string_view path);  // 76 when it does not exist
std::string CurrentFolder();

}  // namespace platform
