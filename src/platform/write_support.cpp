#include "platform/write_support.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/errors.h"
#include "platform/beside_files.h"
#include "platform/file_table.h"

namespace platform {
namespace fs = std::filesystem;
using common::Raise;

void RaiseOpenError(int err, const fs::path& host) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: {
      std::error_code ec;
      if (!fs::is_directory(host.parent_path(), ec)) Raise(common::kPathNotFound);
      Raise(common::kFileNotFound);
    }
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      Raise(common::kPermissionDenied);
    case ENOSPC:
    case EDQUOT:
      Raise(common::kDiskFull);
    default:
      Raise(common::kPathFileAccessError);
  }
}

// The same wherever the failure surfaces (buffered text meets a full disk only at the flush or
// the close). A file grown to the size limit the process may write is an error of the device,
// not a full disk.
int WriteErrorNumber(int err, int otherwise) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return common::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return common::kPermissionDenied;
    case EIO:
    case EFBIG:
      return common::kDeviceIoError;
    default:
      return otherwise;
  }
}

namespace {
WriteFaults& InjectedFaults() {
  static WriteFaults faults;
  return faults;
}
}  // namespace

void SetWriteFaults(WriteFaults faults) { InjectedFaults() = std::move(faults); }

int InjectedFault(WriteStage stage, const fs::path& target) {
  const WriteFaults& faults = InjectedFaults();
  return faults ? faults(stage, target.string()) : 0;
}

int LastError() { return errno != 0 ? errno : EIO; }

void RemoveQuietly(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

fs::path FolderOf(const fs::path& host) {
  return host.parent_path().empty() ? fs::path(".") : host.parent_path();
}

namespace {

// Flushes the folder of `target` to the disk, so that the new file put in place there is still
// in place after a crash. Its failure is not a failure of the write: the new file is whole in
// place, and a crash before the folder reached the disk finds the old file or the new one, whole
// either way. So an error here, the system's or the seam's, is not reported.
void SyncFolderOf(const fs::path& target) {
  const int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::fsync(fd) == 0) InjectedFault(WriteStage::SyncFolder, target);
  ::close(fd);
}

}  // namespace

int PutInPlace(const fs::path& temp, const fs::path& target) {
  int err = InjectedFault(WriteStage::Rename, target);
  if (err == 0) {
    std::error_code ec;
    fs::rename(temp, target, ec);
    err = ec.value();
  }
  if (err != 0) {
    RemoveQuietly(temp);
    return err;
  }
  SyncFolderOf(target);
  return 0;
}

namespace {

// The new copy is writable by its owner whatever the source's mode: a source from a CD, an
// archive or a read-only share would otherwise give a copy that every later copy onto it is
// refused for as read-only.
void MakeOwnerWritable(int newFile) {
  struct stat st;
  if (::fstat(newFile, &st) == 0 && (st.st_mode & S_IWUSR) == 0)
    ::fchmod(newFile, (st.st_mode & 0777) | S_IWUSR);
}

}  // namespace

// Copies the bytes of `from` into a new file beside `target` (its name given in `to` once it is
// made), made with the permission bits of `target`, the file it is to replace (of the source
// where there is none) and writable by its owner, and flushes it to the disk. The system error
// of the first call that failed, 0 when the copy is complete. (The library's copy reports a copy
// cut short by a full disk as an error of the device.)
int CopyBytes(const fs::path& from, fs::path& to, const fs::path& target) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return LastError();
  struct stat st;
  if (::fstat(in, &st) != 0) {
    const int err = LastError();
    ::close(in);
    return err;
  }
  int out = -1;
  if (const int err = CreateBesideFile(target, st.st_mode & 0777, out, to)) {
    ::close(in);
    return err;
  }
  TakePermissionsOf(target, out);
  MakeOwnerWritable(out);
  int err = 0;
  std::vector<char> buffer(1 << 16);
  while (err == 0) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) err = LastError();
    if (got <= 0) break;
    for (ssize_t done = 0; done < got && err == 0;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) err = LastError();
      else if (put == 0) err = EIO;
      else done += put;
    }
  }
  ::close(in);
  if (err == 0) err = InjectedFault(WriteStage::Copy, target);
  if (err == 0) err = ::fsync(out) == 0 ? InjectedFault(WriteStage::Sync, target) : LastError();
  if (::close(out) != 0 && err == 0) err = LastError();
  if (err != 0) {
    RemoveQuietly(to);
    to.clear();
  }
  return err;
}

namespace {

// Exchanges the two names (the seam's Exchange stage first); the system error, 0 when done.
int Exchange(const fs::path& a, const fs::path& b, const fs::path& target) {
  if (const int err = InjectedFault(WriteStage::Exchange, target)) return err;
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0
             ? 0
             : LastError();
}

// Whether the file system of the new file `temp` (beside `target`) can exchange two names: tried
// on two files of the writer's own, the new file and an empty one made for it, exchanged and
// exchanged back, so that no target is touched. The system error of the exchange, 0 when it can.
// `intact` is false when the exchange was made but could not be undone: the new file's name then
// holds the empty one, and its text is gone.
int CanExchange(const fs::path& temp, const fs::path& target, bool& intact) {
  intact = true;
  int fd = -1;
  fs::path probe;
  if (const int err = CreateBesideFile(target, 0600, fd, probe)) return err;
  ::close(fd);
  int err = Exchange(temp, probe, target);
  if (err == 0) {
    err = Exchange(temp, probe, target);
    intact = err == 0;
  }
  RemoveQuietly(probe);
  return err;
}

// How the old file of an earlier target of a group is kept while the group is put in place.
enum class Keep {
  Absent,     // there is none: the target is removed again if the group fails
  Saved,      // under a hidden second name (`saved`: a hard link, else a copy), renamed back if
              // the group fails
  Exchanged,  // by exchanging the two names: the old file stands under the new file's name
};

struct Member {
  Keep keep = Keep::Absent;
  fs::path saved;  // Saved: the second name of the old file
};

// Keeps the old file of `target` for the group: the system error, 0 when it is kept (or there
// is none).
int KeepTheOld(const fs::path& temp, const fs::path& target, Member& m) {
  struct stat st;
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      m.keep = Keep::Absent;
      return 0;
    }
    return LastError();
  }
  if (LinkBeside(target, m.saved) == 0) {
    m.keep = Keep::Saved;
    return 0;
  }
  m.saved.clear();
  bool intact = true;
  const int exchange = CanExchange(temp, target, intact);
  if (exchange == 0) {
    m.keep = Keep::Exchanged;
    return 0;
  }
  // An exchange that cannot be undone refuses the group: the new file is no longer whole.
  if (!intact) return exchange;
  // A file system with neither hard links nor the exchange (FAT, many network and FUSE file
  // systems): a copy of the old file, flushed to the disk, under the hidden second name.
  int err = InjectedFault(WriteStage::KeepCopy, target);
  if (err == 0) err = CopyBytes(target, m.saved, target);
  if (err == 0) m.keep = Keep::Saved;
  return err;
}

// Gives an earlier target of a failed group its old text back; false when it cannot.
bool GiveBack(const fs::path& temp, const fs::path& target, const Member& m) {
  if (InjectedFault(WriteStage::Restore, target) != 0) return false;
  switch (m.keep) {
    case Keep::Absent:
      return ::unlink(target.c_str()) == 0 || errno == ENOENT;
    case Keep::Saved:
      return ::rename(m.saved.c_str(), target.c_str()) == 0;
    case Keep::Exchanged:
      return ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
  }
  return false;
}

}  // namespace

int PutAllInPlace(const NewFiles& files, size_t& failed, std::vector<size_t>& replaced) {
  replaced.clear();
  failed = 0;
  // One file has nothing to give back.
  if (files.size() == 1) return PutInPlace(files[0].first, files[0].second);
  std::vector<Member> members(files.size());
  const auto dropAll = [&](size_t from) {
    for (size_t i = from; i < files.size(); ++i) {
      RemoveQuietly(files[i].first);
      if (!members[i].saved.empty()) RemoveQuietly(members[i].saved);
    }
  };
  // Before the first rename: the old file of every target but the last is kept (the last has
  // nothing after it that could fail). One that cannot be kept refuses the whole group.
  for (size_t i = 0; i + 1 < files.size(); ++i) {
    if (const int err = KeepTheOld(files[i].first, files[i].second, members[i])) {
      failed = i;
      dropAll(0);
      return err;
    }
  }
  size_t placed = 0;
  int err = 0;
  for (; placed < files.size(); ++placed) {
    const auto& [temp, target] = files[placed];
    err = InjectedFault(WriteStage::Rename, target);
    if (err == 0) {
      err = members[placed].keep == Keep::Exchanged
                ? Exchange(temp, target, target)
                : (::rename(temp.c_str(), target.c_str()) == 0 ? 0 : LastError());
    }
    if (err != 0) break;
  }
  if (err != 0) {
    // The files put in place before the one that failed give way to the old ones again; an old
    // text that cannot be given back stays beside, hidden, and its target is named.
    failed = placed;
    for (size_t i = placed; i-- > 0;) {
      const auto& [temp, target] = files[i];
      if (GiveBack(temp, target, members[i])) {
        if (members[i].keep != Keep::Saved) RemoveQuietly(temp);
      } else {
        replaced.insert(replaced.begin(), i);
        members[i].saved.clear();  // holds the old text
      }
    }
    dropAll(placed);
    return err;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    SyncFolderOf(files[i].second);
    if (members[i].keep == Keep::Exchanged) RemoveQuietly(files[i].first);
    if (!members[i].saved.empty()) RemoveQuietly(members[i].saved);
  }
  return 0;
}

fs::path LinkedFile(const fs::path& host) {
  fs::path file = host;
  // As many links as the system follows in one path.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(file, ec))) return file;
    const fs::path to = fs::read_symlink(file, ec);
    if (ec) return file;
    file = to.is_absolute() ? to : file.parent_path() / to;
  }
  return file;
}

bool IsReplaceable(const fs::path& host) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

void TakePermissionsOf(const fs::path& target, int newFile) {
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) ::fchmod(newFile, st.st_mode & 0777);
}

bool IsReadOnlyFile(const std::string& hostPath) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::faccessat(AT_FDCWD, hostPath.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

void PrepareTarget(const fs::path& host) {
  std::error_code ec;
  const fs::path folder = FolderOf(host);
  if (!fs::is_directory(folder, ec)) Raise(common::kPathNotFound);
  if (IsReadOnlyFile(host.string())) Raise(common::kPathFileAccessError);
  RemoveStaleBesideFiles(folder.string());
}

void PrepareWriting(const fs::path& host) {
  std::error_code ec;
  if (fs::is_directory(host, ec)) Raise(common::kPathFileAccessError);
  PrepareTarget(host);
}

}  // namespace platform
