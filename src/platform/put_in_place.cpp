#include "platform/put_in_place.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/beside_files.h"
#include "platform/write_support.h"

namespace platform {
namespace fs = std::filesystem;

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

// Moves the old text that a target of a failed group could not get back from `from` (a hidden
// name, which the next write would take for a leftover once this process ends) to a name of its
// own beside the target: "<name>.alt", else "<name>.alt-1", "<name>.alt-2", ... The name is taken
// exclusively first, so no file that is there is written over. The file that holds the old text
// afterwards: `from` itself where none can be had.
fs::path KeepUnderAName(const fs::path& from, const fs::path& target) {
  for (int n = 0; n < 1000; ++n) {
    const fs::path name = target.string() + (n == 0 ? ".alt" : ".alt-" + std::to_string(n));
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return from;
    }
    ::close(fd);
    if (::rename(from.c_str(), name.c_str()) == 0) return name;
    RemoveQuietly(name);
    return from;
  }
  return from;
}

}  // namespace

int PutAllInPlace(const NewFiles& files, size_t& failed, std::vector<NotGivenBack>& replaced) {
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
    // text that cannot be given back is kept under a name of its own, and its target is named.
    failed = placed;
    for (size_t i = placed; i-- > 0;) {
      const auto& [temp, target] = files[i];
      if (GiveBack(temp, target, members[i])) {
        if (members[i].keep != Keep::Saved) RemoveQuietly(temp);
        continue;
      }
      fs::path kept;
      if (members[i].keep == Keep::Saved) kept = KeepUnderAName(members[i].saved, target);
      if (members[i].keep == Keep::Exchanged) kept = KeepUnderAName(temp, target);
      members[i].saved.clear();  // holds the old text, or is no more
      replaced.insert(replaced.begin(), NotGivenBack{i, kept});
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

bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  std::error_code ea, eb;
  const fs::path ra = fs::weakly_canonical(fs::absolute(a), ea);
  const fs::path rb = fs::weakly_canonical(fs::absolute(b), eb);
  return ea || eb ? fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal()
                  : ra == rb;
}

std::string KeptFileName(const std::string& name, bool viaLink, const fs::path& target,
                         const fs::path& kept) {
  const std::string targetName = target.filename().string(), keptName = kept.filename().string();
  if (!viaLink && kept.parent_path() == target.parent_path() && keptName.starts_with(targetName))
    return name + keptName.substr(targetName.size());
  return kept.string();
}

}  // namespace platform
