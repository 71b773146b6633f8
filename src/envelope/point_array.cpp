#include "envelope/point_array.h"

#include <algorithm>

#include "common/errors.h"

namespace envelope {

PointArray::PointArray(long lastLine)
    : lastLine_(lastLine), pages_(static_cast<size_t>(lastLine / kPageLines + 1)) {}

double PointArray::operator[](long n) const {
  if (n < 0 || n > lastLine_) common::Raise(common::kSubscriptOutOfRange);
  const std::vector<double>& page = pages_[static_cast<size_t>(n / kPageLines)];
  // The const subscript never makes a page.
  return page.empty() ? 0.0 : page[static_cast<size_t>(n % kPageLines)];
}

double& PointArray::operator[](long n) {
  if (n < 0 || n > lastLine_) common::Raise(common::kSubscriptOutOfRange);
  std::vector<double>& page = pages_[static_cast<size_t>(n / kPageLines)];
  // Any use of the non-const subscript makes the page, even a plain read through a non-const
  // object.
  if (page.empty()) page.resize(kPageLines);
  return page[static_cast<size_t>(n % kPageLines)];
}

void PointArray::KeepOnly(long from, long to) {
  for (size_t p = 0; p < pages_.size(); ++p) {
    const long first = static_cast<long>(p) * kPageLines;
    const long last = first + kPageLines - 1;
    if (last < from || first > to) std::vector<double>().swap(pages_[p]);
  }
}

bool operator==(const PointArray& a, const PointArray& b) {
  if (a.lastLine_ != b.lastLine_) return false;
  // Both arrays have the same number of pages, because equal lastLine values give equal page
  // counts.
  for (size_t p = 0; p < a.pages_.size(); ++p) {
    const std::vector<double>& x = a.pages_[p];
    const std::vector<double>& y = b.pages_[p];
    if (x.empty() && y.empty()) continue;
    const auto zero = [](double v) { return v == 0; };
    // An empty page equals a made page only when every value in it is 0.
    if (x.empty() ? !std::all_of(y.begin(), y.end(), zero)
                  : y.empty() ? !std::all_of(x.begin(), x.end(), zero) : x != y)
      return false;
  }
  return true;
}

}  // namespace envelope
