#pragma once
// The byte-level codec of the program's own TCP links (the multi-PC network
// and the crossing link to the companion program).
//
// A frame is: a 2-byte length L (big-endian, the whole frame including these
// two bytes), one code byte, and L - 3 payload bytes. Frames follow each other
// directly in the stream; there is no marker, terminator or checksum.
//
// Payload fields: a word is 2 bytes big-endian; a 4-byte number is two words
// (quotient and remainder of a division by 65535); a real is 30 bytes of
// decimal text with "#" as decimal separator and "@" as thousands separator,
// independent of the PC's regional settings; a padded text is cut or padded
// with spaces to a fixed width. All texts are strings of bytes.
//
// Apart from the send seam at the bottom the unit keeps no state.
#include <cstddef>
#include <functional>
#include <string>

namespace u_varnet {

// The largest payload a frame can carry: the length field counts the three
// header bytes as well and is 16 bits wide.
constexpr std::size_t kMaxData = 65535 - 3;

// The frame for `code` (its low byte) and `data`. A payload longer than
// kMaxData cannot be framed: the result is then empty, so nothing is sent
// (a frame with a wrong length field would break the peer's framing).
std::string MaakBericht(int code, const std::string& data);

// The outcome of taking a frame off a receive buffer.
enum class TNeem {
  Genomen,       // a complete frame was taken
  NietCompleet,  // not complete yet: wait for more data
  Kapot,         // the length field is below 3: the stream cannot be framed
                 // any more and the link must be closed
};

// Takes the first complete frame off the front of `buffer`. On Genomen
// `bericht` holds the code byte followed by the payload and the buffer has
// lost the frame (what follows stays, in order). On NietCompleet and Kapot
// `bericht` is empty and the buffer is left unchanged.
TNeem NeemBericht(std::string& buffer, std::string& bericht);

// Word: 2 bytes big-endian; a value outside 0..65535 gives two NUL bytes.
std::string CodeerWoord(int waarde);
// First byte * 256 + second byte for a text of exactly 2 bytes, else 0.
int DecodeerWoord(const std::string& tekst);

// 4-byte number: CodeerWoord(value / 65535) + CodeerWoord(value % 65535);
// a value below 0 or above 134217727 gives four NUL bytes.
constexpr int kMaxGetal = 0x7FFFFFF;
std::string CodeerGetal(int waarde);

// Real: the shortest general decimal form (at most 15 significant digits,
// exponent form below 0.00001 and from 10^15 on), "#" as decimal separator,
// padded with spaces to 30 bytes.
constexpr std::size_t kRealBreedte = 30;
std::string CodeerReal(double waarde);
// The number in a real field. An empty text gives 0; otherwise the text,
// without its leading and trailing blanks, must be a decimal number ("#" or
// "." as decimal separator, an optional exponent); anything else (also a
// thousands separator "@") throws platform::EConvertError.
double DecodeerReal(const std::string& tekst);

// The text padded with spaces to at least `aantal` bytes, then cut to exactly
// `aantal` bytes.
std::string VulAan(const std::string& tekst, std::size_t aantal);

// Sending to the network server. Blocks, run records and editors hand their
// messages here; the frame goes to the installed sender. Without a sender
// (the default) the frame is dropped without notice, as it is whenever the
// program is not connected to a server. A payload that cannot be framed is
// dropped as well.
using TServerZender = std::function<void(const std::string& frame)>;
void ZetServerZender(TServerZender zender);  // an empty function drops again
void StuurNaarServer(int code, const std::string& data);

}  // namespace u_varnet
