#include "platform/file_table.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/codec.h"
#include "common/errors.h"
#include "platform/beside_files.h"
#include "platform/drive_map.h"
#include "platform/put_in_place.h"
#include "platform/write_support.h"

namespace platform {
namespace fs = std::filesystem;
using common::Raise;

struct FileTable::File {
  bool input = false;
  bool utf8 = false;  // input: the data is UTF-8 (else Windows-1252)
  std::string data;   // input: the whole file
  LineScanner lines;  // input: over data
  std::FILE* out = nullptr;
  fs::path finalPath;  // output: the file written (replacing output: where Close puts it)
  fs::path tempPath;   // replacing output: the new file beside it
  std::string name;    // output: the path as the system gave it
  bool viaLink = false;  // output: the path is a link to finalPath
  int appendFd = -1;     // append: a second descriptor, to cut the file back after a failure
  off_t appendFrom = 0;  // append: the length the file had when it was opened
  bool appendMade = false;  // append: the file was not there and was made when it was opened
  bool failed = false;   // output: a write failed
  bool choosesCode = false;  // output: the code is chosen for the whole text at Close
  std::string pending;       // output that chooses its code: the text so far, UTF-8

  ~File() {
    if (out) std::fclose(out);
    if (appendFd >= 0) ::close(appendFd);
  }
};

namespace {

std::string ReadBytes(const fs::path& host) {
  std::error_code ec;
  // Only regular files are read: a folder, a FIFO or a device would block or never end.
  if (fs::exists(host, ec) && !fs::is_regular_file(host, ec)) Raise(common::kPathFileAccessError);
  std::ifstream in(host, std::ios::binary);
  if (!in) {
    int err = errno;
    if (!fs::is_directory(host.parent_path(), ec)) Raise(common::kPathNotFound);
    if (!fs::exists(host, ec)) Raise(common::kFileNotFound);
    RaiseOpenError(err, host);
  }
  // Read in one piece at the size the file has, then whatever it still holds beyond that.
  const std::uintmax_t size = fs::file_size(host, ec);
  std::string data(ec ? 0 : static_cast<size_t>(size), '\0');
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<size_t>(in.gcount()));
  char chunk[65536];
  while (in) {
    in.read(chunk, sizeof chunk);
    data.append(chunk, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) Raise(common::kDeviceIoError);
  return data;
}

// Writes the bytes; the system error, 0 when they are written.
int WriteBytes(std::FILE* out, const fs::path& target, std::string_view bytes) {
  if (bytes.empty()) return 0;
  if (const int err = InjectedFault(WriteStage::Write, target)) return err;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) return LastError();
  return 0;
}

// Flushes and closes an output; the system error of the first step that failed, 0 when all went
// well. `pending` is written first. A new file that is to replace its target (`durable`) is
// flushed to the disk before it is closed, so that it is whole on the disk before it is put in
// place.
int FinishOutput(std::FILE*& out, const fs::path& target, std::string_view pending,
                 bool durable) {
  int err = WriteBytes(out, target, pending);
  errno = 0;
  if (err == 0)
    err = std::fflush(out) == 0 ? InjectedFault(WriteStage::Flush, target) : LastError();
  errno = 0;
  if (err == 0 && durable)
    err = ::fsync(::fileno(out)) == 0 ? InjectedFault(WriteStage::Sync, target) : LastError();
  errno = 0;
  const bool closed = std::fclose(out) == 0;
  out = nullptr;
  if (err == 0) err = closed ? InjectedFault(WriteStage::Close, target) : LastError();
  return err;
}

}  // namespace

FileTable::FileTable() : drives_(&Drives()) {}
FileTable::FileTable(const DriveMap& drives) : drives_(&drives) {}
// At the end of the program the runtime closes what is still open; a replacing output that was
// never closed belongs to a step that failed, so its new text is dropped and the old file stays.
FileTable::~FileTable() {
  while (!files_.empty()) Discard(files_.begin()->first);
  DropHeld();
}

bool FileTable::IsOpen(int number) const { return files_.count(number) != 0; }

int FileTable::FreeFile() const {
  int number = 1;
  while (IsOpen(number)) ++number;
  return number;
}

const FileTable::File* FileTable::Find(int number) const {
  auto it = files_.find(number);
  return it == files_.end() ? nullptr : it->second.get();
}

FileTable::File& FileTable::Get(int number, bool forInput) {
  auto it = files_.find(number);
  if (it == files_.end()) Raise(common::kBadFileNameOrNumber);
  if (it->second->input != forInput) Raise(common::kBadFileMode);
  return *it->second;
}

void FileTable::OpenInput(int number, std::string_view path, Encoding encoding) {
  if (IsOpen(number)) Raise(common::kFileAlreadyOpen);
  auto file = std::make_unique<File>();
  file->input = true;
  file->data = ReadBytes(drives_->ToHost(path));
  // UTF-8 or Windows-1252 is decided for the whole file, not line by line. Valid UTF-8 is read as
  // UTF-8, also in an older Windows-1252 file that happens to be valid UTF-8 (the writer no
  // longer makes such files, see Close).
  size_t start = 0;
  if (encoding == Encoding::Utf8OrCp1252 && common::IsValidUtf8(file->data)) {
    file->utf8 = true;
    if (file->data.starts_with(common::kByteOrderMark)) start = common::kByteOrderMark.size();
  }
  file->lines = LineScanner(file->data, start);
  files_[number] = std::move(file);
}

void FileTable::OpenWriting(int number, std::string_view path, const char* mode, bool replacing,
                            Encoding encoding) {
  if (IsOpen(number)) Raise(common::kFileAlreadyOpen);
  // A link stays: the file it points to is written (replaced, for a replacing output).
  const fs::path named = drives_->ToHost(path);
  const fs::path host = LinkedFile(named);
  auto file = std::make_unique<File>();
  file->choosesCode = encoding == Encoding::Utf8OrCp1252;
  PrepareWriting(host);
  file->finalPath = host;
  file->name = std::string(path);
  file->viaLink = host != named;
  if (!replacing) {
    if (mode[0] != 'a') {
      file->out = std::fopen(host.c_str(), mode);
      if (!file->out) RaiseOpenError(errno, host);
      files_[number] = std::move(file);
      return;
    }
    // An append that makes its file knows it, so that a failed one removes it again; one that
    // fails is cut back to the length the file had, so that no part of a line stays at its end.
    int fd = ::open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    file->appendMade = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(host.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0 && !(file->out = ::fdopen(fd, mode))) {
      const int err = errno;
      ::close(fd);
      if (file->appendMade) RemoveQuietly(host);
      errno = err;
    }
    if (!file->out) RaiseOpenError(errno, host);
    struct stat st;
    if (::fstat(fd, &st) == 0) {
      file->appendFrom = st.st_size;
      file->appendFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    }
    files_[number] = std::move(file);
    return;
  }
  // Only a file can be replaced (a folder or a pipe would be swapped away).
  if (!IsReplaceable(host)) Raise(common::kPathFileAccessError);
  // Nor can one file take the place of two members of a group: the later would replace the
  // earlier's text, and a group that fails could not give both their old texts back.
  for (const Held& h : held_)
    if (SameFile(h.target, host))
      throw common::RuntimeError(common::kPathFileAccessError,
                                 common::ErrorText(common::kPathFileAccessError) + ". " +
                                     std::string(path) + " ist dieselbe Datei wie " + h.name +
                                     ".");
  int fd = -1;
  if (const int err = CreateBesideFile(host, 0666, fd, file->tempPath))
    RaiseOpenError(err, host);  // the folder of the new file is that of its target
  file->out = ::fdopen(fd, mode);
  if (!file->out) {
    const int err = errno;
    ::close(fd);
    RemoveQuietly(file->tempPath);
    RaiseOpenError(err, file->tempPath);
  }
  TakePermissionsOf(host, fd);
  files_[number] = std::move(file);
}

void FileTable::OpenOutput(int number, std::string_view path) {
  OpenWriting(number, path, "wb", false);
}
void FileTable::OpenAppend(int number, std::string_view path) {
  OpenWriting(number, path, "ab", false);
}
void FileTable::OpenOutputReplacing(int number, std::string_view path, Encoding encoding) {
  OpenWriting(number, path, "wb", true, encoding);
}

std::string FileTable::LineInput(int number) {
  File& f = Get(number, true);
  if (f.lines.AtEnd()) Raise(common::kInputPastEnd);
  std::string_view line = f.lines.Next();
  return f.utf8 ? std::string(line) : common::Cp1252ToUtf8(line);
}

bool FileTable::Eof(int number) const {
  const File* f = Find(number);
  if (!f) Raise(common::kBadFileNameOrNumber);
  return !f->input || f->lines.AtEnd();
}

std::string FileTable::InputRest(int number) {
  File& f = Get(number, true);
  const size_t from = f.lines.Position();
  std::string rest;
  if (!f.utf8) {
    rest = common::Cp1252ToUtf8(std::string_view(f.data).substr(from));
  } else if (from == 0) {
    rest = std::move(f.data);  // the whole file: handed over, not copied
  } else {
    rest = f.data.substr(from);
  }
  f.lines = LineScanner();
  f.data = std::string();
  return rest;
}

void FileTable::Write(File& f, std::string_view text) {
  if (f.choosesCode) {
    f.pending += text;
    return;
  }
  if (const int err = WriteBytes(f.out, f.finalPath, common::Utf8ToCp1252(text))) {
    f.failed = true;
    Raise(WriteErrorNumber(err, common::kDeviceIoError));
  }
}

void FileTable::Print(int number, std::string_view line) {
  File& f = Get(number, false);
  Write(f, line);
  Write(f, "\r\n");
}

void FileTable::PrintText(int number, std::string_view text) { Write(Get(number, false), text); }

std::unique_ptr<FileTable::File> FileTable::Take(int number) {
  auto it = files_.find(number);
  if (it == files_.end()) return nullptr;
  std::unique_ptr<File> f = std::move(it->second);
  files_.erase(it);
  return f;
}

void FileTable::Close(int number) {
  std::unique_ptr<File> f = Take(number);
  if (!f || !f->out) return;
  int err = FinishOutput(f->out, f->finalPath, common::Cp1252OrUtf8Bytes(f->pending),
                         !f->tempPath.empty());
  if (!f->tempPath.empty()) {
    if (err != 0) RemoveQuietly(f->tempPath);
    else err = PutInPlace(f->tempPath, f->finalPath);
  }
  // An append that failed, here or at an earlier write, leaves the file as it was: cut back to
  // its old length, or not there when the append made it (and its name still names it).
  if (f->appendFd >= 0 && (err != 0 || f->failed)) {
    while (::ftruncate(f->appendFd, f->appendFrom) != 0 && errno == EINTR) {
    }
    struct stat made, named;
    if (f->appendMade && ::fstat(f->appendFd, &made) == 0 &&
        ::stat(f->finalPath.c_str(), &named) == 0 && made.st_dev == named.st_dev &&
        made.st_ino == named.st_ino)
      RemoveQuietly(f->finalPath);
  }
  if (err != 0) Raise(WriteErrorNumber(err, common::kDeviceIoError));
}

void FileTable::CloseHeld(int number) {
  const File* open = Find(number);
  if (!open) return;
  if (!open->out || open->tempPath.empty()) {
    Close(number);
    return;
  }
  std::unique_ptr<File> f = Take(number);
  if (const int err =
          FinishOutput(f->out, f->finalPath, common::Cp1252OrUtf8Bytes(f->pending), true)) {
    RemoveQuietly(f->tempPath);
    Raise(WriteErrorNumber(err, common::kDeviceIoError));
  }
  held_.push_back({f->tempPath, f->finalPath, f->name, f->viaLink});
}

void FileTable::PutHeldInPlace() {
  const std::vector<Held> held = std::move(held_);
  held_.clear();
  NewFiles files;
  for (const Held& h : held) files.emplace_back(h.temp, h.target);
  size_t failed = 0;
  std::vector<NotGivenBack> replaced;
  const int err = PutAllInPlace(files, failed, replaced);
  if (err == 0) return;
  // The runtime's error; where an old text could not be given back, its text says where it is.
  const size_t from = kept_.size();
  for (const NotGivenBack& r : replaced) {
    if (r.kept.empty()) continue;
    const Held& h = held[r.place];
    kept_.push_back({h.name, KeptFileName(h.name, h.viaLink, h.target, r.kept)});
  }
  throw NamingKeptOldTexts(common::RuntimeError(WriteErrorNumber(err, common::kDeviceIoError)),
                           from);
}

common::RuntimeError FileTable::NamingKeptOldTexts(const common::RuntimeError& error,
                                                   size_t from) const {
  std::string text = error.text();
  for (size_t i = from; i < kept_.size(); ++i) {
    bool keptBefore = false;
    for (size_t j = 0; j < from; ++j) keptBefore = keptBefore || kept_[j].target == kept_[i].target;
    if (keptBefore) continue;
    if (text.back() != '.') text += '.';
    text += " Der alte Text von " + kept_[i].target + " steht in " + kept_[i].kept + ".";
  }
  return common::RuntimeError(error.number(), text);
}

void FileTable::DropHeld() {
  for (const Held& h : held_) RemoveQuietly(h.temp);
  held_.clear();
}

void FileTable::Discard(int number) {
  const File* open = Find(number);
  if (!open) return;
  if (open->out && !open->tempPath.empty()) {
    std::unique_ptr<File> f = Take(number);
    std::fclose(f->out);
    f->out = nullptr;
    RemoveQuietly(f->tempPath);
    return;
  }
  try {
    Close(number);
  } catch (const common::RuntimeError&) {
  }
}

void FileTable::CloseAll() {
  while (!files_.empty()) {
    try {
      Close(files_.begin()->first);
    } catch (const common::RuntimeError&) {
    }
  }
}

std::string ReadWholeFile(std::string_view path) {
  return common::Cp1252ToUtf8(ReadBytes(Drives().ToHost(path)));
}

bool FileExists(std::string_view path) {
  std::error_code ec;
  return fs::is_regular_file(Drives().ToHost(path), ec);
}

}  // namespace platform
