#include "u_varnet.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "ansi.h"
#include "bestandsfouten.h"

namespace u_varnet {

std::string MaakBericht(int code, const std::string& data) {
  if (data.size() > kMaxData) return {};
  std::string frame = CodeerWoord(static_cast<int>(data.size() + 3));
  frame += static_cast<char>(code & 0xFF);
  frame += data;
  return frame;
}

TNeem NeemBericht(std::string& buffer, std::string& bericht) {
  bericht.clear();
  if (buffer.size() < 2) return TNeem::NietCompleet;
  const std::size_t lengte = static_cast<std::size_t>(DecodeerWoord(buffer.substr(0, 2)));
  // A length below 3 cannot be a frame: taking it would either take nothing
  // (and the buffer never drains) or eat bytes of the next frame.
  if (lengte < 3) return TNeem::Kapot;
  if (buffer.size() < lengte) return TNeem::NietCompleet;
  bericht = buffer.substr(2, lengte - 2);
  buffer.erase(0, lengte);
  return TNeem::Genomen;
}

std::string CodeerWoord(int waarde) {
  if (waarde < 0 || waarde > 65535) return std::string(2, '\0');
  std::string uit(2, '\0');
  uit[0] = static_cast<char>((waarde >> 8) & 0xFF);
  uit[1] = static_cast<char>(waarde & 0xFF);
  return uit;
}

int DecodeerWoord(const std::string& tekst) {
  if (tekst.size() != 2) return 0;
  return static_cast<unsigned char>(tekst[0]) * 256 + static_cast<unsigned char>(tekst[1]);
}

std::string CodeerGetal(int waarde) {
  if (waarde < 0 || waarde > kMaxGetal) return std::string(4, '\0');
  return CodeerWoord(waarde / 65535) + CodeerWoord(waarde % 65535);
}

namespace {

// The general decimal form of a finite, non-zero value: rounded to 15
// significant digits, trailing zeros dropped; plain notation when the value
// is at least 0.00001 and has at most 15 digits before the point, otherwise
// mantissa and exponent ("1.5E-7", "1E20"). Always "." as decimal point and
// no thousands separators, whatever the locale of the process.
std::string AlgemeneVorm(double waarde) {
  char buf[64];
  // d.dddddddddddddde+XX: the 15 significant digits and the exponent.
  auto [eind, fout] = std::to_chars(buf, buf + sizeof buf, waarde, std::chars_format::scientific, 14);
  if (fout != std::errc()) return "0";
  std::string tekst(buf, eind);
  std::string teken;
  if (!tekst.empty() && tekst[0] == '-') {
    teken = "-";
    tekst.erase(0, 1);
  }
  const std::size_t e = tekst.find('e');
  const int exponent = std::atoi(tekst.c_str() + e + 1);
  std::string cijfers = tekst.substr(0, 1) + tekst.substr(2, e - 2);
  while (cijfers.size() > 1 && cijfers.back() == '0') cijfers.pop_back();

  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) return teken + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + cijfers;
    const std::size_t voor = static_cast<std::size_t>(exponent) + 1;
    if (cijfers.size() <= voor) return teken + cijfers + std::string(voor - cijfers.size(), '0');
    return teken + cijfers.substr(0, voor) + "." + cijfers.substr(voor);
  }
  std::string uit = teken + cijfers.substr(0, 1);
  if (cijfers.size() > 1) uit += "." + cijfers.substr(1);
  return uit + "E" + std::to_string(exponent);
}

[[noreturn]] void GeenReal(const std::string& tekst) {
  throw platform::EConvertError("'" + tekst + "' is geen geldige drijvende-kommawaarde");
}

}  // namespace

std::string CodeerReal(double waarde) {
  std::string tekst;
  if (std::isnan(waarde)) {
    tekst = "NAN";
  } else if (std::isinf(waarde)) {
    tekst = waarde < 0 ? "-INF" : "INF";
  } else if (waarde == 0) {
    tekst = "0";  // also for -0
  } else {
    tekst = AlgemeneVorm(waarde);
  }
  tekst = VulAan(tekst, kRealBreedte);
  // The general form carries no thousands separators, so only the decimal
  // point is replaced.
  for (char& c : tekst)
    if (c == '.') c = '#';
  return tekst;
}

double DecodeerReal(const std::string& tekst) {
  if (tekst.empty()) return 0;
  std::string getal = platform::Trim(tekst);
  for (char& c : getal)
    if (c == '#') c = '.';
  // A thousands separator ("@") is not part of a number: the conversion
  // below refuses it.
  std::size_t begin = 0;
  if (!getal.empty() && getal[0] == '+') {
    begin = 1;
    if (getal.size() > 1 && (getal[1] == '+' || getal[1] == '-')) GeenReal(getal);
  }
  if (begin >= getal.size()) GeenReal(getal);
  double waarde = 0;
  const char* eerste = getal.data() + begin;
  const char* laatste = getal.data() + getal.size();
  auto [eind, fout] = std::from_chars(eerste, laatste, waarde, std::chars_format::general);
  if (fout != std::errc() || eind != laatste) GeenReal(getal);
  return waarde;
}

std::string VulAan(const std::string& tekst, std::size_t aantal) {
  std::string uit = tekst.substr(0, aantal);
  uit.resize(aantal, ' ');
  return uit;
}

namespace {
TServerZender& Zender() {
  static TServerZender z;
  return z;
}
}  // namespace

void ZetServerZender(TServerZender zender) { Zender() = std::move(zender); }

void StuurNaarServer(int code, const std::string& data) {
  const std::string frame = MaakBericht(code, data);
  if (frame.empty() || !Zender()) return;
  Zender()(frame);
}

}  // namespace u_varnet
