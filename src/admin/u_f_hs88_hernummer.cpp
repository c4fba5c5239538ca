// Detector renumbering through the files and tables of the open database,
// and its window.
#include <QDir>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <map>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_f_hs88.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "veilig.h"

namespace u_f_hs88 {

namespace hs88_bestand {

namespace fb = u_varfilbaan;

// A line end at the very end of the text adds no empty line, while empty lines in between are
// kept. That makes the line count equal to the record count, which Doorloop relies on when it
// reads its output back.
std::vector<std::string> Regels(const std::string& tekst) {
  std::vector<std::string> regels;
  size_t begin = 0;
  while (begin < tekst.size()) {
    size_t eind = tekst.find('\n', begin);
    std::string r = tekst.substr(begin, eind == std::string::npos ? std::string::npos : eind - begin);
    if (!r.empty() && r.back() == '\r') r.pop_back();
    regels.push_back(std::move(r));
    if (eind == std::string::npos) break;
    begin = eind + 1;
  }
  return regels;
}

// Without a tab find gives npos and the whole line becomes the tag. Lower case makes it comparable
// with the tag names used below.
std::string Tag(const std::string& regel) {
  return platform::KleineLettersAscii(regel.substr(0, std::min(regel.find('\t'), regel.size())));
}

// Every line gets CR LF, the last one included. A file with other line ends therefore comes out
// different even when no record changed, and Hernummer will then write it.
std::string Samen(const std::vector<std::string>& regels) {
  std::string uit;
  for (const std::string& r : regels) uit += r + "\r\n";
  return uit;
}

// The letter is split off because HernummerTekst leaves anything but a plain number alone: with
// module 3 shifted by 400, "B305" becomes "B705".
std::string MetLetter(const std::string& t, const THernummering& H) {
  if (!t.empty() && (t[0] == 'B' || t[0] == 'V')) return t[0] + HernummerTekst(t.substr(1), H);
  return HernummerTekst(t, H);
}

void Hernummer(int32_t& d, const THernummering& H) { d = HernummerBezetmelder(d, H); }

// The lines of one tag go through the tag's own reader and writer, in a
// private folder: Lees reads every record of the file there, Schrijf writes
// them. Only records that the renumbering changed get a new line; the others
// keep theirs, so nothing else of the file moves or changes.
template <typename R>
struct TTagDoorgang {
  // In lower case, because Doorloop compares it with the result of Tag. It also forms the names of
  // the temporary files.
  const char* tag;
  // Called with 2 before reading and with 1 before writing, followed by the file name and the
  // folder.
  std::function<void(uint8_t, const std::string&, const std::string&)> open;
  // False ends the reading loop.
  std::function<bool()> lees;
  // The one record that lees fills. The next read uses it again, so Doorloop copies it out each
  // time.
  std::function<R&()> buffer;
  std::function<void(const R&)> schrijf;
  // Called once after the last schrijf and before the output is read back.
  std::function<void()> bevestig;
  std::function<bool(R&)> wijzig;  // true when the record changed
  bool alles = false;              // every line anew (a format change)
};

template <typename R>
void Doorloop(std::vector<std::string>& regels, const TTagDoorgang<R>& d, const std::string& map) {
  // plaatsen[i] is the line number in regels of the i-th record of this tag; the records are put
  // back through it.
  std::vector<size_t> plaatsen;
  std::string inhoud;
  for (size_t i = 0; i < regels.size(); ++i)
    if (Tag(regels[i]) == d.tag) {
      plaatsen.push_back(i);
      inhoud += regels[i] + "\r\n";
    }
  // Without lines of this tag no temporary file is made and the reader is never opened.
  if (plaatsen.empty()) return;
  const std::string in = std::string(d.tag) + "_in.dba", uit = std::string(d.tag) + "_uit.dba";
  // Exceptions from here end up in the catch of Hernummer, which is left before any database file
  // is written.
  if (!platform::SchrijfBestandVeilig(map + in, inhoud)) throw std::runtime_error("Tijdelijk bestand niet te schrijven");
  std::vector<R> records;
  d.open(2, in, map);
  while (d.lees()) records.push_back(d.buffer());
  // Records and lines are paired by position only. One record skipped by the reader would shift
  // all later ones onto the wrong line, so a difference in count stops everything.
  if (records.size() != plaatsen.size())
    throw std::runtime_error(std::string("Niet alle ") + d.tag + "-regels zijn leesbaar");
  std::vector<size_t> gewijzigd;
  // wijzig stands in front of alles on purpose: the other way round a format change would skip the
  // renumbering itself.
  for (size_t i = 0; i < records.size(); ++i)
    if (d.wijzig(records[i]) || d.alles) gewijzigd.push_back(i);
  if (gewijzigd.empty()) return;
  d.open(1, uit, map);
  for (size_t i : gewijzigd) d.schrijf(records[i]);
  d.bevestig();
  const std::vector<std::string> nieuw = Regels(platform::LeesBestand(map + uit).value_or(""));
  // Each record must come back as exactly one line, or the pairing in the loop below breaks.
  if (nieuw.size() != gewijzigd.size())
    throw std::runtime_error(std::string("De ") + d.tag + "-regels zijn niet goed geschreven");
  for (size_t k = 0; k < gewijzigd.size(); ++k) regels[plaatsen[gewijzigd[k]]] = nieuw[k];
}

void LogOnbekend(const std::vector<std::string>& regels, const std::vector<std::string>& bekend,
                 const THernummerOmgeving& O) {
  // This only reports. The unknown lines stay in regels and reach the new file as they are.
  if (!u_varia::TestModus || !O.SchrijfTestLog) return;
  for (const std::string& r : regels)
    if (std::find(bekend.begin(), bekend.end(), Tag(r)) == bekend.end()) O.SchrijfTestLog(r);
}

// The block file, renumbered, as its new contents.
std::string NieuwBlok(const std::string& oud, const THernummering& H, const std::string& map,
                      const THernummerOmgeving& O) {
  std::vector<std::string> regels = Regels(oud);
  // Of these known tags only "blok" and "blvn" are renumbered below; the lines of the others are
  // carried over unchanged.
  LogOnbekend(regels, {"blok", "blvn", "dlck", "blri", "blom", "blkt"}, O);
  Doorloop<fb::TFileBlok>(regels,
                          {"blok", [](uint8_t m, const std::string& n, const std::string& p) { fb::OpenBlok(m, n, p); },
                           fb::LeesBlok, []() -> fb::TFileBlok& { return *fb::RecBlok; },
                           [](const fb::TFileBlok& r) { fb::SchrijfBlok(r); }, fb::BevestigBlok,
                           [&H](fb::TFileBlok& r) {
                             // A full copy, because the test for a change and the restoring of
                             // ExternBezet below both need the old values.
                             const fb::TFileBlok voor = r;
                             if (r.ExternBezet == -1) r.ExternBezet = 0;
                             if (r.ExternBezet != 0) Hernummer(r.ExternBezet, H);
                             r.BezetBij = HernummerLijst(r.BezetBij, ',', H);
                             // The old value is normalised in the same way as the new one, so
                             // turning -1 into 0 does not count as a change by itself.
                             const bool anders = r.ExternBezet != (voor.ExternBezet == -1 ? 0 : voor.ExternBezet) ||
                                                 r.BezetBij != voor.BezetBij;
                             // An unchanged record gets its -1 back. A record that is written
                             // because of its BezetBij stores 0 instead.
                             if (!anders) r.ExternBezet = voor.ExternBezet;
                             return anders;
                           }},
                          map);
  Doorloop<fb::TFileBlvn>(regels,
                          {"blvn", [](uint8_t m, const std::string& n, const std::string& p) { fb::OpenBlok(m, n, p); },
                           fb::LeesBlvn, []() -> fb::TFileBlvn& { return *fb::RecBlvn; },
                           [](const fb::TFileBlvn& r) { fb::SchrijfBlvn(r); }, fb::BevestigBlok,
                           [&H](fb::TFileBlvn& r) {
                             // The old values are kept apart and compared only after all five
                             // fields have been renumbered, so one change never keeps another
                             // field from being handled.
                             const std::string voor = r.BezetPunten, alternatieven = r.Getallen;
                             const int32_t b1 = r.Bezet1, b2 = r.Bezet2, b3 = r.Bezet3;
                             r.BezetPunten = HernummerBezetpunten(r.BezetPunten, H);
                             r.Getallen = HernummerAlternatieven(r.Getallen, H);
                             Hernummer(r.Bezet1, H);
                             Hernummer(r.Bezet2, H);
                             Hernummer(r.Bezet3, H);
                             return r.BezetPunten != voor || r.Getallen != alternatieven || r.Bezet1 != b1 ||
                                    r.Bezet2 != b2 || r.Bezet3 != b3;
                           }},
                          map);
  return Samen(regels);
}

// Renumbers one item of a separated text, counted from 0, and joins the parts again. A text with
// too few items, or an item that mag refuses, keeps its value; without mag there is no condition.
std::string HernummerVelden(const std::string& tekst, char scheiding, size_t item, const THernummering& H,
                            const std::function<bool(const std::string&)>& mag = {}) {
  std::vector<std::string> delen = platform::Splits(tekst, scheiding);
  if (item < delen.size() && (!mag || mag(delen[item]))) delen[item] = HernummerTekst(delen[item], H);
  std::string uit;
  for (size_t i = 0; i < delen.size(); ++i) uit += (i ? std::string(1, scheiding) : std::string()) + delen[i];
  return uit;
}

// The layout file, renumbered, as its new contents; WstrAnders tells whether
// the routes were written in the current format.
std::string NieuwBaan(const std::string& oud, const THernummering& H, const std::string& map,
                      const THernummerOmgeving& O, bool& WstrAnders) {
  std::vector<std::string> regels = Regels(oud);
  LogOnbekend(regels, {"baan", "pblk", "wiss", "lijn", "inbl", "wove", "hblk", "libl", "wstr", "hwis", "bzwl", "inbv"},
              O);
  // The three passes over the layout file share this opener, each with its own reader and writer.
  auto openBaan = [](uint8_t m, const std::string& n, const std::string& p) { fb::OpenBaan(m, n, p); };
  Doorloop<fb::TFileBzwl>(regels,
                          {"bzwl", openBaan, fb::LeesBzwl, []() -> fb::TFileBzwl& { return *fb::RecBzwl; },
                           [](const fb::TFileBzwl& r) { fb::SchrijfBzwl(r); }, fb::BevestigBaan,
                           [&H](fb::TFileBzwl& r) {
                             const int32_t voor = r.BezetNr;
                             Hernummer(r.BezetNr, H);
                             return r.BezetNr != voor;
                           }},
                          map);
  // The stored version decides how LeesWstr reads the route lines, so it is fetched before the
  // pass and stays fixed throughout it.
  const int16_t versie = static_cast<int16_t>(fb::GeefConv("wstr"));
  // One version number covers all "wstr" lines. When it is not 3 the pass below rewrites every
  // route, changed or not, so that old and new formats never stand side by side. The caller needs
  // the same flag to raise the version afterwards.
  WstrAnders = versie != 3;
  Doorloop<fb::TFileWstr>(
      regels,
      {"wstr", openBaan, [versie] { return fb::LeesWstr(versie); }, []() -> fb::TFileWstr& { return *fb::RecWstr; },
       [](const fb::TFileWstr& r) { fb::SchrijfWstr(r); }, fb::BevestigBaan,
       [&H](fb::TFileWstr& r) {
         const fb::TFileWstr voor = r;
         // The release list: every item but a leading "ALTIJD".
         std::vector<std::string> delen = platform::Splits(r.Vrijgave, '|');
         // "ALTIJD" is recognised only as the start of the first item. With module 3 shifted by
         // 400, "ALTIJD|301|302" becomes "ALTIJD|701|702".
         for (size_t i = 0; i < delen.size(); ++i)
           if (!(i == 0 && delen[i].rfind("ALTIJD", 0) == 0)) delen[i] = HernummerTekst(delen[i], H);
         std::string vrij;
         for (size_t i = 0; i < delen.size(); ++i) vrij += (i ? "|" : "") + delen[i];
         // An empty text stays empty, whatever splitting and joining make of it; the other lists
         // below follow the same rule.
         if (!r.Vrijgave.empty()) r.Vrijgave = vrij;
         // Pairs: the second of each pair.
         for (std::string* t : {&r.VanafKnipper, &r.VanafNietKnipper}) {
           std::vector<std::string> items = platform::Splits(*t, ',');
           // Starts at 1 and steps by 2, so the first of each pair stays untouched even when it
           // looks like a detector: "301,302" becomes "301,702" with the same shift.
           for (size_t i = 1; i < items.size(); i += 2) items[i] = HernummerTekst(items[i], H);
           std::string s;
           for (size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + items[i];
           if (!t->empty()) *t = s;
         }
         // Shunting signals: the second "|"-item of each entry, a number of at least -9999.
         std::vector<std::string> items = platform::Splits(r.Rangeer, ',');
         for (std::string& it : items)
           it = HernummerVelden(it, '|', 1, H, [](const std::string& t) {
             // A text that is no number must only be passed over. An exception that got out of
             // here would end the whole renumbering.
             try {
               return platform::StriktGetal(t) >= -9999;
             } catch (const std::exception&) {
               return false;
             }
           });
         std::string s;
         for (size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + items[i];
         if (!r.Rangeer.empty()) r.Rangeer = s;
         // The answer covers changed detectors only; a rewrite for the format alone comes from the
         // WstrAnders flag passed along below.
         return r.Vrijgave != voor.Vrijgave || r.VanafKnipper != voor.VanafKnipper ||
                r.VanafNietKnipper != voor.VanafNietKnipper || r.Rangeer != voor.Rangeer;
       },
       WstrAnders},
      map);
  Doorloop<fb::TFileWiss>(
      regels,
      {"wiss", openBaan, fb::LeesWiss, []() -> fb::TFileWiss& { return *fb::RecWiss; },
       [](const fb::TFileWiss& r) { fb::SchrijfWiss(r); }, fb::BevestigBaan,
       [&H](fb::TFileWiss& r) {
         // Only records with "*" as TypeString are looked into; the lines of all others stay as
         // they are.
         if (r.TypeString != "*") return false;
         const std::string instellingen = r.Instellingen, sporen = r.Tekst9;
         // The second "|"-item is the detector, and "0" is left out of the renumbering.
         r.Instellingen = HernummerVelden(r.Instellingen, '|', 1, H, [](const std::string& t) { return t != "0"; });
         // Only with Top 3 is Tekst9 read as a list of entries separated by "|", whose fields are
         // separated by the escape character.
         if (r.Top == 3) {
           std::vector<std::string> delen = platform::Splits(r.Tekst9, '|');
           std::string s;
           for (size_t i = 0; i < delen.size(); ++i) {
             std::vector<std::string> items = platform::Splits(delen[i], '\x1b');
             // The fourth field holds the detector; entries with fewer fields, or with an empty
             // fourth one, are joined again unchanged.
             if (items.size() > 3 && !items[3].empty()) items[3] = HernummerTekst(items[3], H);
             std::string e;
             for (size_t k = 0; k < items.size(); ++k) e += (k ? "\x1b" : "") + items[k];
             s += (i ? "|" : "") + e;
           }
           if (!r.Tekst9.empty()) r.Tekst9 = s;
         }
         return r.Instellingen != instellingen || r.Tekst9 != sporen;
       }},
      map);
  return Samen(regels);
}

}  // namespace hs88_bestand

using namespace hs88_bestand;

// Part 4 and part 6 are delen[3] and delen[5]. With module 3 shifted by 400,
// "a~b~c~bz305@B306~d~V307" becomes "a~b~c~bz705@B706~d~V707". A key with fewer parts is handled
// as far as it goes.
std::string HernummerRemSleutel(const std::string& Sleutel, const THernummering& H) {
  std::vector<std::string> delen = platform::Splits(Sleutel, '~');
  if (delen.size() > 3 && delen[3].rfind("bz", 0) == 0) {
    const std::string rest = delen[3].substr(2);
    // Without "@" the whole rest is one detector, and nothing is added behind it.
    const size_t at = rest.find('@');
    delen[3] = "bz" + MetLetter(rest.substr(0, at), H) +
               (at == std::string::npos ? std::string() : "@" + MetLetter(rest.substr(at + 1), H));
  }
  if (delen.size() > 5) delen[5] = MetLetter(delen[5], H);
  std::string uit;
  for (size_t i = 0; i < delen.size(); ++i) uit += (i ? "~" : "") + delen[i];
  return uit;
}

// The order carries the guarantee: whatever can fail on unreadable records happens in memory
// first, then come the copies, then the two files. Settings and tables follow only after both
// files are in place, since those steps have no way back.
std::string Hernummer(const THernummering& H, const THernummerOmgeving& O) {
  const std::string db = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
  const std::string blokPad = platform::ZoekInMap(db, "blok.dba");
  const std::string baanPad = platform::ZoekInMap(db, "baan.dba");
  // A missing file reads as an empty text. That gives an empty result, equal to the old contents,
  // so no file is created for it.
  const std::string blokOud = platform::LeesBestand(blokPad).value_or("");
  const std::string baanOud = platform::LeesBestand(baanPad).value_or("");
  // 1. Both files made anew in memory; nothing is written yet.
  std::string blokNieuw, baanNieuw;
  bool wstrAnders = false;
  try {
    // The folder lives only inside this block; it is removed with its temporary files when the
    // block is left, also by an exception.
    QTemporaryDir werk(QDir::tempPath() + "/zorvalen-hs88-XXXXXX");
    if (!werk.isValid()) return werk.errorString().toStdString();
    // The slash is needed because Doorloop puts the file name straight behind the folder.
    const std::string map = werk.path().toStdString() + "/";
    blokNieuw = NieuwBlok(blokOud, H, map, O);
    baanNieuw = NieuwBaan(baanOud, H, map, O, wstrAnders);
  } catch (const std::exception& e) {
    return e.what();
  }
  // 2. Safety copies.
  const std::string oud = U_basis::GeefVolgendeOudMap();
  // \xEB is the single byte for the e with diaeresis; the n after it is no hexadecimal digit, so
  // the escape ends there.
  if (oud.empty()) return "De map voor de veiligheidskopie\xEBn kan niet worden aangemaakt.";
  for (const char* naam : {"blok.dba", "baan.dba", "dvre.dba", "zord.dba", "zorv.ini", "snel.dba"}) {
    const std::string pad = platform::ZoekInMap(db, naam);
    // A file that the database does not have needs no copy. One that exists but cannot be read or
    // copied stops the work while the database is still untouched.
    if (!platform::BestaatBestand(pad)) continue;
    auto inhoud = platform::LeesBestand(pad);
    if (!inhoud || !platform::SchrijfBestandVeilig(oud + naam, *inhoud))
      return std::string("De veiligheidskopie van ") + naam + " kan niet worden gemaakt.";
  }
  // 3. Each file replaced with one rename; the block file is put back when
  // the layout file cannot follow.
  std::string fout;
  // A file whose contents stay the same is not written at all, and therefore never has to be put
  // back either.
  if (blokNieuw != blokOud && !platform::SchrijfBestandVeilig(blokPad, blokNieuw, &fout))
    return "Blok.dba kan niet worden geschreven: " + fout;
  if (baanNieuw != baanOud && !platform::SchrijfBestandVeilig(baanPad, baanNieuw, &fout)) {
    std::string terug;
    // Only when putting back fails too do the two files disagree; the message then names the
    // folder with the copies, so that the user can restore by hand.
    if (blokNieuw != blokOud && !platform::SchrijfBestandVeilig(blokPad, blokOud, &terug))
      return "Baan.dba kan niet worden geschreven: " + fout + "\n\nBlok.dba kan niet worden teruggezet: " + terug +
             "\nDe kopie staat in " + oud;
    return "Baan.dba kan niet worden geschreven: " + fout + "\n\nEr is niets gewijzigd.";
  }
  // The version is raised only after the file with the rewritten routes is in place. Done earlier,
  // a failed write would leave routes in the old format under version 3.
  if (wstrAnders && baanNieuw != baanOud) fb::ZetConv("wstr", 3);
  // 5. Settings.
  if (u_varia::IniFile)
    for (const char* sleutel : {"snel-bztm1", "snel-bztm2"}) {
      const int32_t w = u_varia::IniFile->ReadInteger("Instellingen", sleutel, 0);
      // 0 stands for a missing setting and is skipped; a setting that stays the same is not
      // written.
      if (w != 0 && HernummerBezetmelder(w, H) != w)
        u_varia::IniFile->WriteInteger("Instellingen", sleutel, HernummerBezetmelder(w, H));
    }
  // 6. Fixed train routes.
  if (u_varfil::LijstDvhe)
    for (int i = 0; i < u_varfil::LijstDvhe->Count(); ++i) {
      const int32_t route = u_varfil::LijstDvhe->Records(i)->id;
      u_varfil::TDvreLijst stappen;
      u_varfil::LeesDvre(route, &stappen);
      // Collects over all steps, because SchrijfDvre takes the whole list of a route and not a
      // single step.
      bool anders = false;
      for (u_varfil::TFileDvre& s : stappen) {
        const u_varfil::TFileDvre voor = s;
        // The meaning of VerderAls depends on Rijgedrag. For 4 it must have exactly two items, of
        // which the second is the detector.
        if (s.Rijgedrag == 4 && platform::Splits(s.VerderAls, ',').size() == 2)
          s.VerderAls = HernummerVelden(s.VerderAls, ',', 1, H);
        // For 10 the detector is the first "|"-item, and only a text of more than four items is
        // taken as such.
        if (s.Rijgedrag == 10 && platform::Splits(s.VerderAls, '|').size() > 4)
          s.VerderAls = HernummerVelden(s.VerderAls, '|', 0, H);
        s.AlternatieveBezetmelders = HernummerBezetpunten(s.AlternatieveBezetmelders, H);
        anders = anders || s.VerderAls != voor.VerderAls || s.AlternatieveBezetmelders != voor.AlternatieveBezetmelders;
      }
      if (anders) u_varfil::SchrijfDvre(route, stappen);
    }
  // 7-14. The tables, each changed record saved.
  auto lijst = [&H](std::string& t) {
    const std::string voor = t;
    t = HernummerLijst(t, ',', H);
    return t != voor;
  };
  // Renumbers in place and tells whether the value changed, as lijst does for a text. Calling
  // either of them is the renumbering, so its place in a condition matters.
  auto getal = [&H](int32_t& d) {
    const int32_t voor = d;
    d = HernummerBezetmelder(d, H);
    return d != voor;
  };
  if (u_varfil::LijstHand)
    for (int i = 0; i < u_varfil::LijstHand->Count(); ++i) {
      u_varfil::TFileHand* r = u_varfil::LijstHand->Records(i);
      // lijst comes last in the condition: it changes the record, so the type and the number of
      // items have to be checked before it runs.
      if (r->handtype == 3 && platform::Splits(r->ingangen, ',').size() > 3 && lijst(r->ingangen))
        u_varfil::SchrijfHand(r);
    }
  if (u_varfil::LijstAclo)
    for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
      u_varfil::TFileAclo* r = u_varfil::LijstAclo->Records(i);
      // Here too the checks come first, so a record with another actie keeps its bztpunt.
      if (r->actie == 50 && !r->bztpunt.empty() && lijst(r->bztpunt)) u_varfil::SchrijfAclo(r);
    }
  {
    const std::string bzom = u_varfil::LeesBzom();
    const std::string nieuw = HernummerLijst(bzom, ',', H);
    if (!bzom.empty() && nieuw != bzom) u_varfil::SchrijfBzom(nieuw);
    uint8_t manier = 0;
    std::string punten;
    // manier is read only to be handed back unchanged to SchrijfSpkm along with the new list.
    u_varfil::LeesSpkm(manier, punten);
    const std::string spkm = HernummerLijst(punten, ',', H);
    if (!punten.empty() && spkm != punten) u_varfil::SchrijfSpkm(spkm, manier);
  }
  if (u_varfil::LijstActi)
    for (int i = 0; i < u_varfil::LijstActi->Count(); ++i) {
      u_varfil::TFileActi* r = u_varfil::LijstActi->Records(i);
      const std::string bezet = r->bezetmelders, overweg = r->overweg;
      std::vector<std::string> items = platform::Splits(r->bezetmelders, ',');
      for (std::string& it : items)
        if (it.empty() || it[0] != 'L') it = HernummerTekst(it, H);
      std::string s;
      for (size_t k = 0; k < items.size(); ++k) s += (k ? "," : "") + items[k];
      if (!r->bezetmelders.empty()) r->bezetmelders = s;
      // Two levels: sections separated by "|", each a list separated by commas. Both are joined
      // again with the same separators, so the places of the items stay the same.
      std::vector<std::string> secties = platform::Splits(r->overweg, '|');
      std::string o;
      for (size_t k = 0; k < secties.size(); ++k) {
        std::vector<std::string> its = platform::Splits(secties[k], ',');
        for (std::string& it : its)
          if (it != "0") it = HernummerTekst(it, H);
        std::string e;
        for (size_t m = 0; m < its.size(); ++m) e += (m ? "," : "") + its[m];
        o += (k ? "|" : "") + e;
      }
      if (!r->overweg.empty()) r->overweg = o;
      // Both texts are compared with their old values at the end, so one save covers a change in
      // either.
      if (r->bezetmelders != bezet || r->overweg != overweg) u_varfil::SchrijfActi(r);
    }
  if (u_varfil::LijstTabl)
    for (int i = 0; i < u_varfil::LijstTabl->Count(); ++i) {
      u_varfil::TFileTabl* r = u_varfil::LijstTabl->Records(i);
      if (r->bztpunt != 0 && getal(r->bztpunt)) u_varfil::SchrijfTabl(r);
    }
  if (u_varfil::LijstLmet)
    for (int i = 0; i < u_varfil::LijstLmet->Count(); ++i) {
      u_varfil::TFileLmet* r = u_varfil::LijstLmet->Records(i);
      const std::string a = r->bztpunt, b = r->snelmeet;
      r->bztpunt = HernummerTekst(r->bztpunt, H);
      r->snelmeet = HernummerTekst(r->snelmeet, H);
      if (r->bztpunt != a || r->snelmeet != b) u_varfil::SchrijfLmet(r);
    }
  if (u_varfil::LijstSpkb)
    for (int i = 0; i < u_varfil::LijstSpkb->Count(); ++i) {
      u_varfil::TFileSpkb* r = u_varfil::LijstSpkb->Records(i);
      if (getal(r->bztpunt)) u_varfil::SchrijfSpkb(r);
    }
  if (u_varfil::LijstStrt)
    for (int i = 0; i < u_varfil::LijstStrt->Count(); ++i) {
      u_varfil::TFileStrt* r = u_varfil::LijstStrt->Records(i);
      // Every field is renumbered: no short circuit.
      bool anders = getal(r->reset);
      anders = getal(r->akkoord) || anders;
      anders = getal(r->test) || anders;
      anders = getal(r->keren) || anders;
      // The loop runs through all of cijf even after a change was found, for the same reason.
      for (int32_t& c : r->cijf) anders = getal(c) || anders;
      if (anders) u_varfil::SchrijfStrt(r);
    }
  // 15-16. The learned braking records.
  if (O.HernummerRemgegevens) O.HernummerRemgegevens(H);
  // The records in memory must be renumbered before this call, as it writes what is there. The
  // files and tables have been changed by now, so this message does not mean that nothing
  // happened.
  if (O.SchrijfRemgegevens && !O.SchrijfRemgegevens()) return "Snel.dba kan niet worden geschreven.";
  return {};
}

// ---- the window ----

Tf_hs88::Tf_hs88(THernummerOmgeving Omgeving, QWidget* Parent) : QDialog(Parent), omgeving_(std::move(Omgeving)) {
  setObjectName("f_hs88");
  setWindowTitle("Hernummer S88");
  setModal(true);
  auto* hoofd = new QVBoxLayout(this);
  hoofd->addWidget(new QLabel(platform::NaarQString("Welke reeks te verplaatsen"), this));
  lst_reeksvan = new QListWidget(this);
  lst_reeksvan->setObjectName("lst_reeksvan");
  // Each click switches one row on or off, so a choice with gaps is possible here; ControleerKeuze
  // refuses it on OK.
  lst_reeksvan->setSelectionMode(QAbstractItemView::MultiSelection);
  hoofd->addWidget(lst_reeksvan, 1);
  hoofd->addWidget(new QLabel(platform::NaarQString("Beginpunt nieuwe reeks"), this));
  cmb_reeksnaar = new QComboBox(this);
  cmb_reeksnaar->setObjectName("cmb_reeksnaar");
  hoofd->addWidget(cmb_reeksnaar);
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  but_oke = new QPushButton("OK", this);
  but_cancel = new QPushButton("Cancel", this);
  but_help = new QPushButton("&Help", this);
  for (QPushButton* k : {but_oke, but_cancel, but_help}) knoppen->addWidget(k);
  hoofd->addLayout(knoppen);
  connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void Tf_hs88::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The lists are filled at the first showing only. Filling them again would wipe the choice the
  // user had made.
  if (!getoond_) FormShow();
}

void Tf_hs88::FormShow() {
  getoond_ = true;
  std::vector<std::string> teksten;
  u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &teksten, 0, false);
  // The window keeps the ranges as texts, because ControleerKeuze works on these and not on the
  // widgets.
  reeksen_ = MaakReeksen(teksten);
  lst_reeksvan->clear();
  cmb_reeksnaar->clear();
  // This extra first entry shifts the combo box by one against reeksen_: index 1 is the first
  // range and index 0 means that nothing was chosen.
  cmb_reeksnaar->addItem("...");
  for (const std::string& r : reeksen_) {
    // Added in the order of reeksen_, since rows and ranges are matched by index when OK is
    // clicked.
    lst_reeksvan->addItem(platform::NaarQString(r));
    cmb_reeksnaar->addItem(platform::NaarQString(r));
  }
  cmb_reeksnaar->setCurrentIndex(0);
}

void Tf_hs88::but_okeClick() {
  // As long as reeksen_, with false for every range, so the two run parallel whatever the list
  // widget holds.
  std::vector<bool> gekozen(reeksen_.size(), false);
  for (int i = 0; i < lst_reeksvan->count() && i < static_cast<int>(gekozen.size()); ++i)
    gekozen[static_cast<size_t>(i)] = lst_reeksvan->item(i)->isSelected();
  THernummering h;
  const std::string melding = ControleerKeuze(reeksen_, gekozen, cmb_reeksnaar->currentIndex(), u_varia::BztNaamOld, h);
  if (!melding.empty()) {
    platform::Bericht(melding, platform::BerichtSoort::Waarschuwing);
    // The focus follows the first words of the message, so these have to stay equal to the texts
    // in ControleerKeuze.
    if (melding.rfind("Geen item", 0) == 0) lst_reeksvan->setFocus();
    if (melding.rfind("Selecteer", 0) == 0) cmb_reeksnaar->setFocus();
    return;
  }
  if (platform::Bericht("Conversie kan worden gestart. Weet jij het zeker?", platform::BerichtSoort::Waarschuwing,
                        platform::mbYesNo) != platform::mrYes)
    return;
  const std::string fout = Hernummer(h, omgeving_);
  if (!fout.empty()) {
    // After an error the window stays open with the choice intact; only a finished renumbering
    // closes it through accept.
    platform::Bericht(fout, platform::BerichtSoort::Fout);
    return;
  }
  accept();
}

}  // namespace u_f_hs88
