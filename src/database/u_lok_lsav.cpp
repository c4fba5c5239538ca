/*
 * Converts the run state of one locomotive between its record and a tab-separated text line, and
 * does the same for the lists packed inside some of its fields. One template, Velden, walks the
 * columns and is run with a writer or a reader, so both directions share order, defaults and scale
 * factors. The list functions stand apart from that walk: the record holds those fields as plain
 * text, and the caller packs or unpacks them with the Geef and Lees pairs. Each level of nesting
 * has its own separator character.
 */
#include "u_lok_lsav.h"

#include <cmath>

#include "ansi.h"
#include "berichten.h"
#include "u_varia.h"
#include "veldlezer.h"

namespace u_lok {

void (*SchrijfLog)(int Categorie, const std::string& Tekst) = nullptr;

namespace {

// Every position of the line in order, for the writer and the reader alike,
// so that the two can never disagree about a column.
template <class V>
void Velden(TFileLsav& r, V& v) {
  // The order of the calls is the file format. Each call handles the next column, so one added or
  // removed in the middle shifts all later columns against lines already saved. The second
  // argument is the value for an absent field and repeats the default in TFileLsav, column 87
  // excepted.
  v.Veld(r.LokId, 0);               // 1
  v.Veld(r.VorigBlok, 0);
  v.Veld(r.HuidigBlok, 0);
  v.Veld(r.VolgendBlok, 0);
  v.Veld(r.NaarBlok, 0);            // 5
  v.Veld(r.Automatisch, false);
  // A fixed column has no member in the record, but must stay to hold its place in the count.
  v.Vast("FALSE");
  v.Veld(r.StopInBlok, false);
  v.Vast("0");
  v.Vast("0");                      // 10
  v.Veld(r.StopGepland, false);
  v.Veld(r.Licht, false);
  v.Veld(r.Vooruit, true);
  v.Veld(r.LokByte1, 0);
  v.Veld(r.Bezetmeldpunten);        // 15
  v.Veld(r.Tractie);
  v.Veld(r.Rangeren, false);
  v.Vast("0");
  v.Veld(r.WachtInBlok, false);
  v.Veld(r.LichtModus, uint8_t{0}); // 20
  v.Veld(r.BaanTekst);
  v.Veld(r.TekstLijst);
  v.Veld(r.VoorrangPositie, 0);
  v.Veld(r.VasteRoute, 0);
  v.Veld(r.VolgendeStap, uint16_t{0});  // 25
  v.Vast("0");
  v.Veld(r.StapBlok, 0);
  v.Veld(r.StapDoelBlok, 0);
  v.Veld(r.RoutePositie, 0);
  v.Veld(r.GereserveerdeBlokken);   // 30
  v.Veld(r.HandmatigGestopt, false);
  v.Vast("");
  v.Veld(r.TreinLengte, uint16_t{999});
  v.Veld(r.Stuurstand, 0);
  v.Veld(r.StapCorrectie, int8_t{0});  // 35
  v.Veld(r.LokByte2, int8_t{0});
  v.Veld(r.LokByte3, int8_t{0});
  v.Veld(r.WachtVoorwaarde, false);
  v.Veld(r.TrekDuw, false);
  // Sixteen fixed columns, 40 to 55, which bring the next field to 56.
  for (int i = 40; i <= 55; ++i) v.Vast("");
  v.Veld(r.StuurstandAnders, false);  // 56
  v.Veld(r.EindeDienst, false);
  v.Veld(r.KeerNaar);
  v.Veld(r.KeerMoment, uint16_t{0});
  v.Veld(r.LokVlag1, false);        // 60
  v.Veld(r.LokTekst1);
  v.Vast("TRUE");
  v.Veld(r.LokVlag2, false);
  v.Veld(r.Handregelaar, -1);
  v.Veld(r.Verborgen, false);       // 65
  v.Veld(r.AankomstRichting);
  v.Veld(r.VertrekMinuut);
  v.Veld(r.LokByte4, uint8_t{0});
  v.Veld(r.Functies);
  v.Veld(r.VertrekPunten);          // 70
  v.Veld(r.Gekeerd, false);
  v.Veld(r.VertrekTijd, 2147483647);
  v.Veld(r.StopStand, uint8_t{0});
  v.Veld(r.LokVlag3, false);
  v.Veld(r.KadeeOpdracht);          // 75
  v.Veld(r.RouteActies);
  v.Veld(r.TractieOpz, false);
  v.Veld(r.LokVlag4, false);
  v.Veld(r.Geblokkeerd, false);
  v.Veld(r.LokTekst2);              // 80
  v.Veld(r.LokTekst3);
  v.Veld(r.LimietSnelheid, uint16_t{999});
  v.Veld(r.LimietStap, uint8_t{0});
  v.Veld(r.StapEigenMassa, false);
  v.Veld(r.StapStartGeijkt, int8_t{0});  // 85
  v.Veld(r.StapStartDecoder, int8_t{0});
  // This default is worked out from the settings each time Velden runs, so u_varia must hold its
  // final values before a line is read; the false in the record does not count for an absent
  // column.
  v.Veld(r.GeheleDetectie, u_varia::DigitaalSysteem == 3 || u_varia::WisselsVrij);
  v.Veld(r.VertrekWacht, -1);
  v.Veld(r.KeerWacht, 0);
  v.Veld(r.StopBijPunten, uint8_t{1});  // 90
  v.Veld(r.LokByte5, uint8_t{1});
  v.Vast("0");
  v.Veld(r.IntervalActief, false);
  v.Veld(r.IntervalTijd, 0);
  v.Vast("0");                      // 95
  v.Veld(r.LokVlag5, false);
  for (int i = 97; i <= 102; ++i) v.Vast("0");
  v.Veld(r.RijwindowOpen, false);   // 103
  v.Veld(r.LokByte6, uint8_t{0});
  v.Veld(r.LimietGeldigheid, uint8_t{0});  // 105
  v.Veld(r.LimietCm, uint8_t{0});
  v.Veld(r.LimietSec, uint8_t{0});
  v.Vast("0");
  v.Vast("0");
  v.Veld(r.IntervalDienst, 0);      // 110
  v.Veld(r.LaadStand, uint8_t{0});
  v.Veld(r.LaadTijd, 0);
  v.Veld(r.LaadTijdstip, 0);
  v.Veld(r.ReserveringBlok, -1);
  v.Veld(r.LokTekst4);              // 115
  v.Veld(r.Dienstregelingen);
  v.Vast("0");
  v.Vast("0");
  v.Vast("0");
  v.Vast("0");                      // 120
  v.Reeel(r.IntervalAfstand, 1);
  for (int i = 122; i <= 129; ++i) v.Vast("0");
  v.Veld(r.WachtTeller, 0);         // 130
  // The second argument is the scale between the record and the whole number in the line: 12.5
  // becomes 12500 with factor 1000 and 125 with factor 10. With 1000 the 32-bit limit is reached
  // just above 2147483.
  v.Reeel(r.AfstandTotaal, 1000);
  v.Reeel(r.TijdTotaal, 10);
  v.Reeel(r.ServiceAfstand, 1000);
  v.Reeel(r.ServiceTijd, 10);
  v.Reeel(r.DagTeller, 1000);       // 135
  v.Reeel(r.AfstandDagBegin, 1000);
  v.Reeel(r.TijdDagBegin, 10);
  v.Reeel(r.MeetAfstand, 1000);
  v.Reeel(r.MeetTijd, 10);
  v.Reeel(r.AfstandVandaag, 1000);  // 140
  v.Reeel(r.LimietAfstand, 1000);
  v.Reeel(r.LimietTijd, 10);
  v.Vast("1");
  v.Veld(r.LokVlag6, false);
  v.Veld(r.FoutTeller, uint16_t{0});  // 145
  v.Veld(r.Treintype, 0);
  v.Veld(r.LokVlag7, false);
  v.Veld(r.TractieVoor, false);
  v.Veld(r.AankoppelBlok, 0);
  v.Veld(r.AankoppelStartBlok, 0);  // 150
  v.Veld(r.LokByte7, int8_t{-1});
  v.Veld(r.PartnerLok, -1);
  v.Veld(r.PartnerRichting, false);
  v.Veld(r.WachtBlok, 0);
  v.Veld(r.LokByte8, uint8_t{0});   // 155
  v.Veld(r.LokByte9, uint8_t{0});
  v.Veld(r.LokVlag8, false);
  v.Veld(r.RouteHerhaald, false);
}

}  // namespace

// Works on a copy, because Velden takes the record by non-const reference and the minute is
// shifted before writing.
std::string GeefLsavRegel(const TFileLsav& Record) {
  TFileLsav r = Record;
  // The minute is a raw character code, so 9 or 13 would be a tab or carriage return and break the
  // line. Adding 65 avoids that: 0 becomes 'A' and 59 becomes '|'. An empty text stays empty and
  // so remains distinct from minute 0.
  if (!r.VertrekMinuut.empty())
    r.VertrekMinuut = std::string(1, static_cast<char>(65 + static_cast<unsigned char>(r.VertrekMinuut[0])));
  veldlezer::VeldSchrijver s("LSAV");
  Velden(r, s);
  // Known only after all columns have been written; the line is still returned in full.
  if (s.overloop) {
    const std::string tekst = "Niet alle gegevens van positie goed opgeslagen!";
    if (SchrijfLog)
      SchrijfLog(64, tekst);
    else
      platform::LogRegel(tekst);
  }
  return s.w.Regel();
}

// Runs the same column walk as the writer, then corrects two fields. A conversion error passes
// through to the caller, so no half-filled record is returned.
TFileLsav LeesLsavVelden(std::string_view Velden_) {
  TFileLsav r;
  veldlezer::VeldLezer l(Velden_);
  Velden(r, l);
  // Values from 65001 up to 65535 are replaced by 1.
  if (r.KeerMoment > 65000) r.KeerMoment = 1;
  // Undoes the writer's shift: 'K' (75) becomes 10. A code below 65 is left as it is.
  if (r.VertrekMinuut.size() == 1 && static_cast<unsigned char>(r.VertrekMinuut[0]) >= 65)
    r.VertrekMinuut = std::string(1, static_cast<char>(static_cast<unsigned char>(r.VertrekMinuut[0]) - 65));
  return r;
}

// ---- Texts inside fields ----

std::string GeefFunctieTekst(const std::vector<TLokFunctieStand>& Functies) {
  std::string uit;
  for (const TLokFunctieStand& f : Functies) {
    uit += f.Toets;
    // State sits in the two low bits and on/off in the next, so state 2 switched on gives 128 + 2
    // + 4 = 134. The mask keeps a larger state from spilling into the on/off bit.
    uit += static_cast<char>(128 + (f.Stand & 3) + (f.Aan ? 4 : 0));
  }
  return uit;
}

std::vector<TLokFunctieStand> LeesFunctieTekst(std::string_view Tekst) {
  std::vector<TLokFunctieStand> uit;
  // Takes the text in pairs; a single character left at the end is dropped.
  for (size_t i = 0; i + 1 < Tekst.size(); i += 2) {
    auto code = static_cast<unsigned char>(Tekst[i + 1]);
    uit.push_back({Tekst[i], static_cast<uint8_t>(code & 3), (code & 4) != 0});
  }
  return uit;
}

// A partner 12 with both marks becomes "12|opz|voor"; a mark that is off leaves no empty part
// behind.
std::string GeefTractieTekst(const std::vector<TTractiePartner>& Partners) {
  std::vector<std::string> items;
  for (const TTractiePartner& p : Partners)
    items.push_back(std::to_string(p.LokId) + (p.Opz ? "|opz" : "") + (p.Voor ? "|voor" : ""));
  return veldlezer::VoegSamen(items, ',');
}

std::vector<TTractiePartner> LeesTractieTekst(std::string_view Tekst) {
  std::vector<TTractiePartner> uit;
  for (const std::string& item : veldlezer::SplitsItems(Tekst, ',')) {
    std::vector<std::string> delen = veldlezer::SplitsItems(item, '|');
    auto id = delen.empty() ? std::nullopt : veldlezer::AlsGetal(delen[0]);
    // Skips just this item and goes on, unlike LeesIdLijst, which stops at the first bad one.
    if (!id) continue;
    TTractiePartner p;
    p.LokId = *id;
    // Only the two parts after the id are looked at, in either order; unknown words there are
    // ignored.
    for (size_t i = 1; i < delen.size() && i <= 2; ++i) {
      if (delen[i] == "opz") p.Opz = true;
      if (delen[i] == "voor") p.Voor = true;
    }
    uit.push_back(p);
  }
  return uit;
}

// The "#" is written even for an empty list, since it is what tells the reader this form from the
// older one.
std::string GeefBezetmeldpuntenTekst(const std::vector<std::string>& Punten) {
  return "#" + veldlezer::VoegSamen(Punten, '|');
}

std::vector<std::string> LeesBezetmeldpuntenTekst(std::string_view Tekst) {
  std::vector<std::string> uit;
  if (Tekst.empty()) return uit;
  if (Tekst[0] == '#') return veldlezer::SplitsItems(Tekst.substr(1), '|');
  // Older form: three-character numbers.
  for (size_t i = 0; i < Tekst.size(); i += 3) {
    // "012007" gives "12" and "7": going through a number drops the leading zeros. A group that is
    // not a number is skipped.
    auto n = veldlezer::AlsGetal(Tekst.substr(i, 3));
    if (n) uit.push_back(std::to_string(*n));
  }
  return uit;
}

std::vector<int32_t> LeesIdLijst(std::string_view Tekst, bool (*Bestaat)(int32_t)) {
  std::vector<int32_t> uit;
  for (const std::string& item : veldlezer::SplitsItems(Tekst, ',')) {
    auto id = veldlezer::AlsGetal(item);
    // Ends the whole list: "5,8,x,9" gives 5 and 8. Without a Bestaat function each number is
    // accepted.
    if (!id || (Bestaat && !Bestaat(*id))) break;
    uit.push_back(*id);
  }
  return uit;
}

namespace {
std::string Vlag(bool b) { return b ? "1" : "0"; }
// Lets an action with fewer parts still be read, as a part beyond the end counts as 0, which is
// also false for the flags.
int32_t Getal(const std::vector<std::string>& delen, size_t i) {
  if (i >= delen.size()) return 0;
  return veldlezer::AlsGetal(delen[i]).value_or(0);
}
}  // namespace

// Joins the parts of an action with '*' and the actions with '$'. Doel and Moment go in unescaped,
// so neither may contain these characters. The order of the parts must match the indexes in
// LeesRouteActiesTekst.
std::string GeefRouteActiesTekst(const std::vector<TDvreActieTekst>& Acties) {
  std::vector<std::string> items;
  for (const TDvreActieTekst& a : Acties) {
    std::vector<std::string> d = {std::to_string(a.BlokId), a.Doel, std::to_string(a.Treintype),
                                  std::to_string(a.Stand), a.Moment, std::to_string(a.BewaarModus),
                                  Vlag(a.WisselVlag), std::to_string(a.Snelheid),
                                  std::to_string(a.SnelheidStap), std::to_string(a.Woord),
                                  std::to_string(a.Geldigheid), std::to_string(a.GeldigCm),
                                  std::to_string(a.GeldigSec), Vlag(a.Vlag14), Vlag(a.OpheffenStop)};
    items.push_back(veldlezer::VoegSamen(d, '*'));
  }
  return veldlezer::VoegSamen(items, '$');
}

std::vector<TDvreActieTekst> LeesRouteActiesTekst(std::string_view Tekst) {
  std::vector<TDvreActieTekst> uit;
  for (const std::string& item : veldlezer::SplitsItems(Tekst, '$')) {
    std::vector<std::string> d = veldlezer::SplitsItems(item, '*');
    // Five parts reach up to Moment, d[4], the last one indexed directly; later parts go through
    // Getal, which checks the length.
    if (d.size() < 5) continue;
    TDvreActieTekst a;
    a.BlokId = Getal(d, 0);
    a.Doel = d[1];
    a.Treintype = Getal(d, 2);
    // The casts to narrower types keep only the low bits, so 300 would be read here as 44.
    a.Stand = static_cast<uint8_t>(Getal(d, 3));
    a.Moment = d[4];
    a.BewaarModus = static_cast<uint8_t>(Getal(d, 5));
    a.WisselVlag = Getal(d, 6) != 0;
    a.Snelheid = static_cast<uint16_t>(Getal(d, 7));
    a.SnelheidStap = static_cast<uint8_t>(Getal(d, 8));
    a.Woord = static_cast<uint16_t>(Getal(d, 9));
    a.Geldigheid = static_cast<uint8_t>(Getal(d, 10));
    a.GeldigCm = static_cast<uint8_t>(Getal(d, 11));
    a.GeldigSec = static_cast<uint8_t>(Getal(d, 12));
    a.Vlag14 = Getal(d, 13) != 0;
    a.OpheffenStop = Getal(d, 14) != 0;
    uit.push_back(std::move(a));
  }
  return uit;
}

}  // namespace u_lok
