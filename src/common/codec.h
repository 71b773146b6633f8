// Windows-1252 <-> UTF-8. The system's own files are 8-bit Windows-1252 text; inside the program
// all text is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace common {

// Every byte decodes (the five unassigned ones to the C1 control of the same number).
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters the code page lacks become "?".
std::string Utf8ToCp1252(std::string_view text);

// The text whose Windows-1252 form is exactly these bytes: each byte becomes the character the
// code page gives it (the five unassigned ones their C1 control), and Utf8ToCp1252 gives every
// one back. A host path put into a written line this way reaches the file with the bytes the
// file system holds, whatever characters it names (an umlaut, Cyrillic, "Ё" whose UTF-8 form
// holds a byte the code page leaves unassigned).
std::string BytesAsCp1252Text(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

// The UTF-8 byte-order mark, which a reader of UTF-8 text drops.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The bytes of a text for a file that holds names in any script, read back by Utf8OrCp1252ToUtf8
// to the same text: its Windows-1252 form when every character has a place there and that form is
// not valid UTF-8 (or is plain ASCII), else the UTF-8 text itself (with one more byte-order mark
// when it begins with one, as the reader drops one).
std::string Cp1252OrUtf8Bytes(std::string_view text);

// The number of characters of a UTF-8 text (not its bytes).
size_t CharCount(std::string_view text);

// Lower case for ASCII letters and for the Latin-1 capitals (German umlauts) in UTF-8; every other
// character stays. Window titles are compared this way (file names: see platform::DriveMap).
std::string LowerCase(std::string_view text);

// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is dropped), else Windows-1252;
// also for older Windows-1252 files whose bytes happen to be valid UTF-8.
std::string Utf8OrCp1252ToUtf8(std::string_view bytes);

}  // namespace common
