// Build B keeps the head of the existing score and rewrites everything from its first line that
// holds "i96" with a freshly computed second part.
#pragma once

#include "csound/writers.h"

namespace csound {

// At most this many lines of the old score are read; line 1001 is error 9.
inline constexpr int kOldLineCapacity = 1000;
// "i96" is looked for at the positions 1 to 121 of a line.
inline constexpr int kLastI96Position = 121;

// The lines of the existing score as the rewriters read them, under the given file number: the
// file table's errors when it cannot be opened (53 when it is missing), and 9 when it holds more
// than kOldLineCapacity lines (raised before line 1001 is read; the file then stays open, standing
// at that line).
std::vector<std::string> ReadOldScoreLines(platform::FileTable& files, int number,
                                           const std::string& path);

// Both open, read, rewrite and close ScorePath as file number 2 themselves (it must not be open).
// The new score is written beside the old one and held there when it is complete (CloseHeld):
// the caller puts it in place together with the files held before it (PutHeldInPlace), so that
// the score and the render batch are replaced both or neither. A score without a line holding
// "i96", or any failure while writing, leaves the old score as it was.
void RewriteSineScoreSecondPart(const WriterContext& c);
void RewriteFofScoreSecondPart(const WriterContext& c);

// The number (from 1) of the first line holding "i96" at the positions 1 to 121, or 0.
int FirstI96Line(const std::vector<std::string>& oldLines);

}  // namespace csound
