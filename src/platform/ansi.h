#pragma once
// Texts travel through the system as byte strings in the Windows-1252 code
// page, exactly as files and command stations carry them. Only where a window
// shows or reads a text is it converted, with this one pair.
#include <string>
#include <string_view>
#include <vector>

class QString;

namespace platform {

// Windows-1252 bytes to a QString. Every byte maps to a code point, so the
// five bytes that Windows-1252 leaves undefined survive the round trip.
QString NaarQString(std::string_view ansi);

// QString to Windows-1252 bytes; a character the code page lacks becomes '?'.
std::string NaarAnsi(const QString& tekst);

// Lower / upper case of the letters A to Z only (other bytes unchanged).
std::string KleineLettersAscii(std::string_view s);
std::string HoofdLettersAscii(std::string_view s);

// Lower / upper case the way the Windows code page does it: A-Z and the
// accented letters of Windows-1252.
std::string KleineLetters(std::string_view s);
std::string HoofdLetters(std::string_view s);

// Equal without regard to letter case (Windows-1252 letters).
bool GelijkZonderCase(std::string_view a, std::string_view b);

// The parts of a text split at every separator; an empty text is one empty
// part, and "a,,b" gives "a", "" and "b".
std::vector<std::string> Splits(std::string_view tekst, char sep);

// A whole decimal number that fills the text (leading blanks allowed);
// anything else throws std::invalid_argument with the system's Dutch message
// "'<text>' is geen geldige integer waarde".
int StriktGetal(const std::string& tekst);

// Spaces and control characters (bytes up to 32) cut from both ends, like the
// trim of the Windows run time.
std::string Trim(std::string_view s);

}  // namespace platform
