#pragma once
// Texts travel through the system as byte strings in the Windows-1252 code
// page, exactly as files and command stations carry them. Only where a window
// shows or reads a text is it converted, with this one pair.
#include <string>
#include <string_view>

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

// Spaces and control characters (bytes up to 32) cut from both ends, like the
// trim of the Windows run time.
std::string Trim(std::string_view s);

}  // namespace platform
