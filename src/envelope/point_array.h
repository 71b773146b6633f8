// A point array of the converter (ZP, LT, HT, KL and their read copies): a number for every
// project line the reader can hold, indexed by the line number. The numbers are kept in pages of
// consecutive lines, each made when a line of it is first written; a run writes only the lines of
// its range, so the memory follows the ranges converted, not the length of the project.
#pragma once

#include <vector>

namespace envelope {

class PointArray {
 public:
  // Lines 0 to lastLine, every one 0.
  explicit PointArray(long lastLine);

  long LastLine() const { return lastLine_; }

  // The number of line n (0 for a line never written); a line outside 0..LastLine() is error 9.
  double operator[](long n) const;
  double& operator[](long n);

  // Gives back the pages that hold none of the lines from..to: their lines are 0 again.
  void KeepOnly(long from, long to);

  // The same number on every line.
  friend bool operator==(const PointArray& a, const PointArray& b);

 private:
  static constexpr long kPageLines = 1024;

  long lastLine_;
  std::vector<std::vector<double>> pages_;  // an empty page: each of its lines is 0
};

}  // namespace envelope
