// Copies of whole files, made beside the target and put in place when complete.
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "platform/drive_map.h"
#include "platform/beside_files.h"
#include "platform/file_table.h"
#include "platform/put_in_place.h"
#include "platform/write_support.h"

namespace platform {
namespace fs = std::filesystem;
using common::Raise;

namespace {

// A copy of the group on the host (its target the file a link there points to), and its place in
// the group.
struct HostCopy {
  fs::path from, to;
  size_t place;
  bool viaLink;  // the target as named is a link to `to`
};

// The runtime error of copy `index` of a group for the system error `err`.
[[noreturn]] void RaiseCopyError(int err, size_t index,
                                 std::vector<GroupCopyError::Replaced> replaced = {}) {
  throw GroupCopyError(common::RuntimeError(WriteErrorNumber(err, common::kPermissionDenied)),
                       index, std::move(replaced));
}

// The source and the target of a copy checked before anything is copied: 53 or 76 for the
// source, then the checks of PrepareTarget, and a target that is neither a file nor missing is
// refused with 70 (a folder cannot be put in place of, nor swapped away). False for a file
// copied onto itself, which is already where it should be.
bool CheckCopy(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) {
    if (!fs::is_directory(from.parent_path(), ec)) Raise(common::kPathNotFound);
    Raise(common::kFileNotFound);
  }
  if (fs::equivalent(from, to, ec)) return false;
  PrepareTarget(to);
  if (!IsReplaceable(to)) Raise(common::kPermissionDenied);
  return true;
}

}  // namespace

void CopyFilesTogether(const std::vector<FileCopy>& copies) {
  std::vector<HostCopy> host;
  for (size_t i = 0; i < copies.size(); ++i) {
    fs::path from = Drives().ToHost(copies[i].source);
    const fs::path named = Drives().ToHost(copies[i].target);
    fs::path to = LinkedFile(named);
    try {
      if (!CheckCopy(from, to)) continue;
    } catch (const common::RuntimeError& e) {
      throw GroupCopyError(e, i);
    }
    // One file cannot take the place of two targets: the later copy would replace the
    // earlier's, and a group that fails could not give both their old texts back.
    for (const HostCopy& earlier : host)
      if (SameFile(earlier.to, to))
        throw GroupCopyError(common::RuntimeError(common::kPermissionDenied), i, {},
                             earlier.place);
    host.push_back({from, to, i, to != named});
  }
  NewFiles made;
  for (const HostCopy& c : host) {
    fs::path beside;
    if (const int err = CopyBytes(c.from, beside, c.to)) {
      for (const auto& [other, target] : made) RemoveQuietly(other);
      RaiseCopyError(err, c.place);
    }
    made.emplace_back(beside, c.to);
  }
  size_t failed = 0;
  std::vector<NotGivenBack> notGivenBack;
  if (const int err = PutAllInPlace(made, failed, notGivenBack)) {
    std::vector<GroupCopyError::Replaced> replaced;
    for (const NotGivenBack& r : notGivenBack) {
      const HostCopy& c = host[r.place];
      replaced.push_back({c.place, r.kept.empty() ? std::string()
                                                  : KeptFileName(copies[c.place].target,
                                                                 c.viaLink, c.to, r.kept)});
    }
    RaiseCopyError(err, host[failed].place, std::move(replaced));
  }
}

void CopyFile(std::string_view source, std::string_view target) {
  CopyFilesTogether({{std::string(source), std::string(target)}});
}

}  // namespace platform
