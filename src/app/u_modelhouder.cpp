// The model host: the lookups over the model's lists, the block side of the
// build, and the questions of the model that it passes to its surroundings.
#include "u_modelhouder.h"
#include "u_modelopbouw.h"
#include "u_modelhouder_bouwhulp.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "Draaischijf.h"
#include "Sein.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "u_besturingsloop.h"
#include "u_centralestappen.h"
#include "u_cyclusstappen.h"
#include "u_handregelaars.h"
#include "u_hoofdtimers.h"
#include "u_infodienst.h"
#include "u_kruising.h"
#include "u_logica.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_lokrijen.h"
#include "u_loopstand.h"
#include "u_loopstatistiek.h"
#include "u_meldingen.h"
#include "u_netwerkclient.h"
#include "u_parallel.h"
#include "u_rijmodus.h"
#include "u_seinstanden.h"
#include "u_simulatie.h"
#include "u_tableaus.h"
#include "u_treinroutes.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varfilsnel.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "wisselopdracht.h"

namespace u_modelhouder {

namespace {

using u_varrdn::TBlok;

std::string AlsTekst(int64_t n) { return std::to_string(n); }

// A whole number, or Standaard for a missing or bad one.
int GetalOfStandaard(const std::string& t, int Standaard) {
  // Spaces around the number are allowed, so " 12" reads as 12. The exception of a bad text is
  // turned into the default here, so one wrong entry does not end the loading of a table.
  try {
    return platform::StriktGetal(platform::Trim(t));
  } catch (const std::exception&) {
    return Standaard;
  }
}

// Compares pointers without reading the item, so it can also be asked about one that may be gone.
// The list is walked from the start, so the cost grows with its length.
template <typename T>
bool HeeftItem(const std::vector<T*>& Lijst, const T* Item) {
  return std::find(Lijst.begin(), Lijst.end(), Item) != Lijst.end();
}

// Ties LeesTabel to the opening and closing of the block database. Doe gets no argument: it takes
// the current record from the Rec pointer of the table that Lees reads, so the two must belong
// together. A return inside Doe skips that one record only.
template <class FLees, class FDoe>
void BlokTabel(FLees Lees, FDoe Doe) {
  LeesTabel(
      u_varfilbaan::SluitBlok, [] { u_varfilbaan::OpenBlok(0); }, Lees, Doe);
}

// The same for the track database. Reading a table through the wrong one of these two helpers
// would open the wrong database for it.
template <class FLees, class FDoe>
void BaanTabel(FLees Lees, FDoe Doe) {
  LeesTabel(
      u_varfilbaan::SluitBaan, [] { u_varfilbaan::OpenBaan(0); }, Lees, Doe);
}

}  // namespace

// Shows all skipped parts in one message. The loaders collect their lines and call this at the
// end, so a table with many bad records does not stop the build with a message for each. An empty
// list shows nothing.
void MeldOvergeslagen(const std::vector<std::string>& Regels) {
  if (Regels.empty()) return;
  std::string tekst = "De volgende onderdelen konden niet worden aangemaakt en zijn overgeslagen:";
  for (const std::string& r : Regels) tekst += "\n- " + r;
  platform::Bericht(tekst, platform::BerichtSoort::Fout, platform::mbOK);
}

// Throws the stored exception again to get at its type, as an exception_ptr cannot be read
// directly. The pointer must not be null; the callers pass std::current_exception() from inside a
// catch block. Anything not derived from std::exception gets a general text.
std::string FoutReden(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "onbekende fout";
  }
}

// Omgeving may be null. The questions further down then fall back to the answers of TMdiModel, so
// a model can exist without the program around it.
TModelHouder::TModelHouder(TModelOmgeving* Omgeving) : omgeving_(Omgeving) {}

TModelHouder::~TModelHouder() = default;

// ---- Lookups ----

u_varrdn::TWisselDec* TModelHouder::ZoekWisselDecoder(int Soort, int Adres) const {
  // A negative kind finds nothing, even if a decoder in the list had the same negative value.
  if (Soort < 0) return nullptr;
  // Both ends of the number range belong to the decoder: with NummerVan 1 and NummerTot 4,
  // addresses 1 and 4 are found and 5 is not. If ranges of one kind overlap, the first in the list
  // wins.
  for (u_varrdn::TWisselDec* d : WisselDecoders)
    if (d && d->Soort == Soort && Adres >= d->NummerVan && Adres <= d->NummerTot) return d;
  return nullptr;
}

// Gives the first cab car with this address, or null when there is none or the table is not
// loaded. The pointer is to the record in the table itself, so changes made through it are seen by
// other users of the table.
u_varfil::TFileStuu* TModelHouder::ZoekStuurstand(uint16_t Adres) const {
  if (!u_varfil::LijstStuu) return nullptr;
  for (int i = 0; i < u_varfil::LijstStuu->Count(); ++i)
    if (u_varfil::TFileStuu* s = u_varfil::LijstStuu->Records(i); s->adres == Adres) return s;
  return nullptr;
}

// Looks only at the pointer value, so a caller can check a block it kept from earlier before using
// it.
bool TModelHouder::IsBlokInModel(const u_varrdn::TBlok* Blok) const { return HeeftItem(Blokken, Blok); }

void TModelHouder::GeefSeinBlokken(const ::Wissels::TWisselBasis* Element, std::string& Tekst) const {
  // The text is cleared first, so a null Element or a signal without blocks gives an empty text
  // and not the caller's old one.
  Tekst.clear();
  for (const u_varrdn::TSeinBesturing* b : SeinBesturingen) {
    // Several controls can belong to one signal. For a signal that serves blocks 3 and 7 the
    // result is "3, 7", in the order of the list.
    if (!b || !b->Blok || !Element || b->Sein != Element) continue;
    if (!Tekst.empty()) Tekst += ", ";
    Tekst += std::to_string(b->Blok->Nummer);
  }
}

bool TModelHouder::IsGemistPunt(u_varrdn::TBezet* Punt) {
  // The walk goes over a copy, because checking a locomotive may change LokRijen. Each row is
  // looked up in the live list again before it is used, so one removed by an earlier check is
  // passed over. The first locomotive that answers true ends the search.
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(LokRijen))
    if (r && HeeftItem(LokRijen, r) && u_lok::LokDiensten().ControleerGemistePunten(*r, Punt)) return true;
  return false;
}

// The result is kept for the current value of TickNu, so repeated questions within one tick cost a
// single walk. A locomotive added or changed during the tick counts from the next tick on.
int TModelHouder::GeefKleinsteTreinlengte() {
  const int64_t nu = u_varia::TickNu;
  if (KleinsteTreinlengteTijd != nu) {
    // Start value of the search for the smallest: lengths 120 and 85 give 85, and without
    // locomotives the answer is 9999.
    KleinsteTreinlengte = 9999;
    for (u_lok::TLokRij* r : LokRijen)
      if (r) KleinsteTreinlengte = std::min(KleinsteTreinlengte, u_lok::LokDiensten().GeefTreinlengte(*r));
    KleinsteTreinlengteTijd = nu;
  }
  return KleinsteTreinlengte;
}

// A decoder is put on the waiting list once, however often it is offered, and null is ignored.
void TModelHouder::VoegVolgDecoderToe(u_varrdn::TWisselDec* Decoder) {
  if (Decoder && !HeeftItem(WachtendeDecoders, Decoder)) WachtendeDecoders.push_back(Decoder);
}

// ---- The block side of the build ----

void TModelHouder::Aanmaken_Blokken() {
  // The blocks are made first, because all later steps here and in the other loaders find them by
  // id with ZoekBlok. The list of stored occupants is emptied, so a new build does not mix with an
  // earlier one.
  BlokBezetBij.clear();
  std::vector<std::string> mislukt;
  BlokTabel(u_varfilbaan::LeesBlok, [&] {
    const u_varfilbaan::TFileBlok& r = *u_varfilbaan::RecBlok;
    std::unique_ptr<TBlok> b;
    try {
      // With a builder attached, that decides which kind of block is made; otherwise it is a plain
      // TBlok.
      b.reset(opbouw_ ? opbouw_->MaakBlok() : new TBlok());
      b->ZetToonLokNummer(u_varia::ToonLokNr);
      b->LeesBlok(r);
      // The block is released only after it stands in the list. If reading it or adding it throws,
      // the unique_ptr still owns it and frees it, and no half-read block stays in the list.
      Blokken.push_back(b.get());
      b.release();
      // The stored occupant is only noted here together with the block id, and not yet worked out.
      if (!r.BezetBij.empty()) BlokBezetBij.emplace_back(r.BlokID, r.BezetBij);
    } catch (...) {
      // A bad record costs only its own block: the error is noted and the table is read on. Both
      // number and id are given, as the number is what the user knows and the id is what the
      // tables refer to.
      mislukt.push_back("tabel BLOK, blok " + AlsTekst(r.BlokNr) + " (id " + AlsTekst(r.BlokID) +
                        "): " + FoutReden(std::current_exception()));
    }
  });

  BaanTabel(u_varfilbaan::LeesPblk, [&] {
    const u_varfilbaan::TFilePblk& r = *u_varfilbaan::RecPblk;
    if (TBlok* b = ZoekBlok(r.BlokID)) {
      // A placement takes three entries in a row: page 2, left 40 and top 16 give "P2", "40" and
      // "16". Whoever reads the list depends on this order and on the steps of three.
      b->Plaatsingen.push_back("P" + AlsTekst(r.Pagina));
      b->Plaatsingen.push_back(AlsTekst(r.Left));
      b->Plaatsingen.push_back(AlsTekst(r.Top));
    }
  });

  if (u_varfil::LijstBlav)
    for (int i = 0; i < u_varfil::LijstBlav->Count(); ++i) {
      const u_varfil::TFileBlav* r = u_varfil::LijstBlav->Records(i);
      // The block enters the number list only when reading its properties returned true and the
      // run's parts exist. A row for an unknown block is passed over.
      if (TBlok* b = ZoekBlok(r->id); b && b->LeesBlokEigenschappen(*r))
        if (Delen.Cyclusstappen) Delen.Cyclusstappen->ZetBlokInNummerLijst(b);
    }

  if (u_varfil::LijstBdyn)
    for (int i = 0; i < u_varfil::LijstBdyn->Count(); ++i) {
      u_varfil::TFileBdyn* r = u_varfil::LijstBdyn->Records(i);
      if (!r->dynamisch) continue;
      TBlok* a = ZoekBlok(r->BlokIdVan);
      TBlok* b = ZoekBlok(r->BlokIdNaar);
      // A pair with one missing block is skipped whole, so no block gets a partner that does not
      // point back.
      if (!a || !b) continue;
      // Both blocks get the other as partner with the same record, so what is changed in that
      // record is seen from both sides.
      a->ZetPartner(b, r);
      b->ZetPartner(a, r);
    }

  // Controls over groups of blocks are only read in the extended mode; otherwise Controle is not
  // set by this routine.
  if (u_varia::Uitgebreid && u_varfil::LijstCont)
    for (int i = 0; i < u_varfil::LijstCont->Count(); ++i) {
      u_varfil::TFileCont* c = u_varfil::LijstCont->Records(i);
      for (const std::string& id : platform::Splits(c->blokken, ',')) {
        // An empty piece of the list is skipped, and one that is not a number is looked up as 0.
        // So "4,,x" gives block 4, nothing, and a search for id 0, which is passed over when no
        // block has that id.
        TBlok* b = id.empty() ? nullptr : ZoekBlok(GetalOfStandaard(id, 0));
        if (!b) continue;
        // A block can belong to one control only. The first one read keeps it, and a later one is
        // reported and not linked, while the rest of its blocks are still handled.
        if (b->Controle) {
          platform::Bericht("Blok " + AlsTekst(b->Nummer) +
                                " is onderdeel van meerdere controles. Dit is niet toegestaan!\nHet betreft de "
                                "controles:\n- " +
                                b->Controle->omschrijving + "\n- " + c->omschrijving,
                            platform::BerichtSoort::Fout, platform::mbOK);
          continue;
        }
        // The block keeps a pointer to the record in the table, not a copy, so the record must
        // stay in place while the model uses it.
        b->Controle = c;
      }
    }
  // Done after the tables above, when the blocks and their properties are known.
  if (u_varia::IsWdqDatabase) ZetWdqBlokken();
  MeldOvergeslagen(mislukt);
}

void TModelHouder::ZetWdqBlokken() {
  for (TBlok* b : Blokken) u_varrdn::ZetWdqMarkeringen(b);
}

void TModelHouder::LeesBlokRegels() {
  // The exits are read here, and LeesBinnenkomsten later checks exits against entry data, so this
  // loader has to run before that one. Rows of unknown blocks are passed over in both tables.
  BlokTabel(u_varfilbaan::LeesBlri, [&] {
    const u_varfilbaan::TFileBlri& r = *u_varfilbaan::RecBlri;
    if (TBlok* b = ZoekBlok(r.BlokID)) b->LeesUitgang(r);
  });
  if (u_varfil::LijstBlar)
    for (int i = 0; i < u_varfil::LijstBlar->Count(); ++i) {
      const u_varfil::TFileBlar* r = u_varfil::LijstBlar->Records(i);
      if (TBlok* b = ZoekBlok(r->BlokId)) b->LeesVolgRegels(*r);
    }
}

void TModelHouder::LeesBinnenkomsten() {
  // Reset for each load, because the reading below only ever sets it to true.
  VirtuelePuntenGebruikt = false;
  BlokTabel(u_varfilbaan::LeesBlvn, [&] {
    const u_varfilbaan::TFileBlvn& r = *u_varfilbaan::RecBlvn;
    TBlok* b = ZoekBlok(r.NaarBlokID);
    TBlok* buur = ZoekBlok(r.VanBlokID);
    if (!b || !buur) return;
    // An entry without occupancy points is of use only when the neighbour is a network block;
    // otherwise it is left out, and the check below then treats the entry as missing.
    if (r.BezetPunten.empty() && !buur->Netwerk) return;
    b->LeesBinnenkomst(r);
    // A network block is also made known to the block that leads to it.
    if (b->Netwerk) buur->VoegNetwerkBlokToe(b);
    // One entry with this word among its points is enough to set the flag for the whole model.
    if (r.BezetPunten.find("Rijden") != std::string::npos) VirtuelePuntenGebruikt = true;
  });
  BaanTabel(u_varfilbaan::LeesInbv, [&] {
    const u_varfilbaan::TFileInbv& r = *u_varfilbaan::RecInbv;
    if (TBlok* b = ZoekBlok(r.BlokID)) b->LeesInrijden(r);
  });

  // Every exit needs the entry data of its next block from this block.
  std::string regels;
  // Counts all reported faults, while the message lists only the first ten of them.
  int fouten = 0;
  std::string slot;
  for (TBlok* b : Blokken)
    for (auto& h : b->Herkomsten) {
      // Made anew for each origin, so a next block is reported once for that origin, but may
      // appear again for another origin of the same block.
      std::vector<TBlok*> gemeld;
      auto& uitgangen = h->Uitgangen;
      // The index moves on only when an exit is kept. With exits A, B and C, removing B at index 1
      // shifts C to index 1, and C is tested next; an increment in the loop head would pass it
      // over.
      for (size_t i = 0; i < uitgangen.size();) {
        TBlok* naar = uitgangen[i]->Naar;
        // An exit stays when it has no next block, when the next block has entry data from this
        // one, or when the next block is a network block, which needs none here.
        if (!naar || naar->HeeftBinnenkomst(b->Id) || naar->Netwerk) {
          ++i;
          continue;
        }
        // Must come before the erase: the list owns the exit, so erasing it destroys the object
        // that VerwijderUitgang still has to work on.
        u_varrdn::VerwijderUitgang(uitgangen[i].get());
        uitgangen.erase(uitgangen.begin() + static_cast<std::ptrdiff_t>(i));
        // The exit is already gone at this point; only the second line in the message is left out.
        if (std::find(gemeld.begin(), gemeld.end(), naar) != gemeld.end()) continue;
        gemeld.push_back(naar);
        ++fouten;
        // With 12 faults, ten lines are listed, and the closing text is written at the 11th and
        // again at the 12th, so it ends with the right total.
        if (fouten <= 10)
          regels += "\nBlok: " + AlsTekst(naar->Nummer) + " (komend uit blok: " + AlsTekst(b->Nummer) + ")";
        else
          slot = "\n\nEr zijn teveel fouten (" + AlsTekst(fouten) + "). Alleen de eerste 10 worden vermeld!";
      }
    }
  // The message comes after the walk over the blocks, so the changes to the exits are complete
  // when the user sees it.
  if (fouten > 0)
    platform::Bericht(
        "Onderstaand een lijst van de blokken waarvan de bezetmeldingen onjuist of onvolledig zijn "
        "gedefinieerd in onderhouden blokken.\n" +
            regels + slot,
        platform::BerichtSoort::Fout, platform::mbOK);
}

void TModelHouder::LeesUitrijVoorwaarden() {
  BlokTabel(u_varfilbaan::LeesDlck, [&] {
    const u_varfilbaan::TFileDlck& r = *u_varfilbaan::RecDlck;
    // A record without a condition, or with a VrijBlokID of 0 or more, is in the old format. It is
    // not read but blocks the start.
    if (r.Voorwaarde.empty() || r.VrijBlokID >= 0) {
      // The old format: block maintenance must convert it first.
      if (u_varia::StartBlokkade.empty()) u_varia::StartBlokkade = "0";
      u_varia::StartBlokkade[0] = '1';
      return;
    }
    TBlok* b = ZoekBlok(r.BlokID);
    TBlok* naar = ZoekBlok(r.NaarBlokID);
    // The condition is stored with the block that is left, for the given next block; if either is
    // unknown the record is skipped.
    if (b && naar) b->VoegUitrijVoorwaardeToe(naar, r.Voorwaarde);
  });
}

void TModelHouder::LeesBlokLijnen() {
  // One record can tie a block to several things at once: a line, a hand point, a turntable and an
  // arrow. A number below 1 means that the record does not have that tie, so the four tests stand
  // apart. The elements themselves must have been made before this loader runs, as they are looked
  // up by number.
  BaanTabel(u_varfilbaan::LeesLibl, [&] {
    const u_varfilbaan::TFileLibl& r = *u_varfilbaan::RecLibl;
    TBlok* b = ZoekBlok(r.BlokID);
    if (!b) return;
    if (r.LijnNr >= 1) b->VoegLijnToe(ZoekLijn(r.LijnNr));
    // Hand points belong to the builder, so without one this tie is left out.
    if (r.HblkNr >= 1 && opbouw_) opbouw_->ZetHandPuntBlok(r.HblkNr, b);
    if (r.DraaischijfID >= 1)
      if (::Wissels::TDraaischijf* s = ZoekDraaischijf(r.DraaischijfID)) {
        // The block is tied to the turntable before the redraw is asked for.
        b->ZetDraaischijf(s);
        s->update();
      }
    if (r.PijlID >= 1)
      if (::Wissels::TPijl* p = ZoekPijl(r.PijlID)) {
        b->VoegPijlToe(p);
        // The arrow gets its own copy of the block number, so it must be set again if the block is
        // ever renumbered. The redraw is asked for last, when both fields are in place.
        p->HeeftBlok = true;
        p->BlokNummer = b->Nummer;
        p->update();
      }
  });
}

void TModelHouder::LeesWisselstraten() {
  // The stored version of the table is asked for once and given both to the reader and to the
  // block, which must agree on the layout of the record.
  const int versie = u_varfilbaan::GeefConv("wstr");
  std::vector<std::string> mislukt;
  BaanTabel([versie] { return u_varfilbaan::LeesWstr(static_cast<int16_t>(versie)); },
            [&] {
              const u_varfilbaan::TFileWstr& r = *u_varfilbaan::RecWstr;
              // A negative block id marks a row of a hand route, which has no block at that end.
              // It goes to the builder, or is dropped when there is none.
              if (r.VanBlokID < 0 || r.NaarBlokID < 0) {
                if (opbouw_) opbouw_->LeesHandStraatRegel(r);
                return;
              }
              TBlok* van = ZoekBlok(r.VanBlokID);
              TBlok* naar = ZoekBlok(r.NaarBlokID);
              // A route needs both its blocks, although only the first one stores it; the second
              // is also needed for the error text.
              if (!van || !naar) return;
              try {
                van->LeesWisselstraten(r, versie);
              } catch (...) {
                // A route that cannot be read is noted with the numbers of its blocks, and the
                // remaining routes are still loaded.
                mislukt.push_back("blok " + AlsTekst(van->Nummer) + ", wisselstraat " + AlsTekst(r.StraatNr) +
                                  " naar blok " + AlsTekst(naar->Nummer) + ": " +
                                  FoutReden(std::current_exception()));
              }
            });
  MeldOvergeslagen(mislukt);
}


// ---- What the model asks of the program around it ----

void TModelHouder::ZetStatusPaneel(int Paneel, const std::string& Tekst) {
  // The pattern of the routines below: the surroundings or a part of the run answer when present,
  // and otherwise the base class does. The base is called by its full name, because a plain call
  // would come back to this same method without end.
  if (omgeving_)
    omgeving_->ZetStatusPaneel(Paneel, Tekst);
  else
    TMdiModel::ZetStatusPaneel(Paneel, Tekst);
}

// The counts, the delayed jobs and the stop's switch go to the run's parts.
void TModelHouder::TelMelding(bool RijMelding) {
  if (Delen.Statistiek)
    Delen.Statistiek->TelMelding(RijMelding);
  else
    TMdiModel::TelMelding(RijMelding);
}

void TModelHouder::TelWisselOpdracht() {
  if (Delen.Statistiek)
    Delen.Statistiek->TelWisselOpdracht();
  else
    TMdiModel::TelWisselOpdracht();
}

void TModelHouder::TelLocOpdracht() {
  if (Delen.Statistiek)
    Delen.Statistiek->TelLocOpdracht();
  else
    TMdiModel::TelLocOpdracht();
}

bool TModelHouder::IsCommunicatieAan() {
  // Tied to the part for the run mode and not to the surroundings, so the model answers from the
  // base as long as no run has been set up.
  return Delen.Rijmodus ? Delen.Rijmodus->IsCommunicatieAan() : TMdiModel::IsCommunicatieAan();
}

void TModelHouder::VoegVertraagdeOpdrachtToe(const std::string& Regel, std::unique_ptr<TWisselOpdracht> Opdracht) {
  // The command changes owner here. Only one of the two branches runs, so it is moved once, and
  // the caller has no command left afterwards.
  if (Delen.Besturingsloop)
    Delen.Besturingsloop->VoegVertraagdeOpdrachtToe(Regel, std::move(Opdracht));
  else
    TMdiModel::VoegVertraagdeOpdrachtToe(Regel, std::move(Opdracht));
}

void TModelHouder::SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) {
  if (omgeving_)
    omgeving_->SpeelGeluid(Bestand, Vlaggen, Omschrijving);
  else
    TMdiModel::SpeelGeluid(Bestand, Vlaggen, Omschrijving);
}

void TModelHouder::WisselNoodstop() {
  // The switch goes to the control loop, while IsNoodstop below asks the surroundings. Whoever
  // changes one of the two must see to it that they keep speaking of the same state.
  if (Delen.Besturingsloop)
    Delen.Besturingsloop->WisselNoodstop();
  else
    TMdiModel::WisselNoodstop();
}

void TModelHouder::VraagNoodstop(bool Aan) {
  if (Delen.Besturingsloop)
    Delen.Besturingsloop->VraagNoodstop(Aan);
  else
    TMdiModel::VraagNoodstop(Aan);
}

// The run's mode: asked for every loco in every cycle, read from the menu
// items without a further virtual call.
bool TModelHouder::IsNietRijden() {
  return Delen.Rijmodus ? Delen.Rijmodus->IsNietRijden() : TMdiModel::IsNietRijden();
}

bool TModelHouder::IsGeheelAutomatisch() {
  return Delen.Rijmodus ? Delen.Rijmodus->IsGeheelAutomatisch() : TMdiModel::IsGeheelAutomatisch();
}

bool TModelHouder::IsVolgensBestemming() {
  return Delen.Rijmodus ? Delen.Rijmodus->IsVolgensBestemming() : TMdiModel::IsVolgensBestemming();
}

bool TModelHouder::IsNegeerStopTijden() {
  return Delen.Rijmodus ? Delen.Rijmodus->IsNegeerStopTijden() : TMdiModel::IsNegeerStopTijden();
}

bool TModelHouder::IsNaarOpstelblokken() {
  return Delen.Rijmodus ? Delen.Rijmodus->IsNaarOpstelblokken() : TMdiModel::IsNaarOpstelblokken();
}

int TModelHouder::GeefRijdendeTreinen() {
  // Read straight from the counter of the cycle steps, so the value is as fresh as their last
  // count.
  return Delen.Cyclusstappen ? Delen.Cyclusstappen->RijdendTeller : TMdiModel::GeefRijdendeTreinen();
}

// In a run the commands queued since the queue's last pass count too; the
// bare model answers the count last shown.
int TModelHouder::GeefTeVerwerkenOpdrachten() {
  return Delen.Besturingsloop ? GeefAantalTeVerwerken() : TMdiModel::GeefTeVerwerkenOpdrachten();
}

bool TModelHouder::IsOpstartFaseActief() {
  return omgeving_ ? omgeving_->IsOpstartFaseActief() : TMdiModel::IsOpstartFaseActief();
}

bool TModelHouder::IsNetwerkActiefGekozen() {
  return omgeving_ ? omgeving_->IsNetwerkActiefGekozen() : TMdiModel::IsNetwerkActiefGekozen();
}

void TModelHouder::MeldBlokVrij(u_varrdn::TBlok* Blok) {
  if (Delen.Cyclusstappen)
    Delen.Cyclusstappen->MeldBlokVrij(Blok);
  else
    TMdiModel::MeldBlokVrij(Blok);
}

int TModelHouder::KlokMinutenTot(int Minuut) {
  return omgeving_ ? omgeving_->KlokMinutenTot(Minuut) : TMdiModel::KlokMinutenTot(Minuut);
}

bool TModelHouder::KlokWisAlsZelfdeMinuut(std::string& Minuut) {
  // Minuut goes by reference, so the call can change the caller's own text as well as give an
  // answer.
  return omgeving_ ? omgeving_->KlokWisAlsZelfdeMinuut(Minuut) : TMdiModel::KlokWisAlsZelfdeMinuut(Minuut);
}

void TModelHouder::VergeetLokRij(u_lok::TLokRij* Lok) {
  if (omgeving_)
    omgeving_->VergeetLokRij(Lok);
  else
    TMdiModel::VergeetLokRij(Lok);
}

void TModelHouder::MaakVoorrangMelding(u_lok::TLokRij* Rij, const std::string& Tekst) {
  if (omgeving_)
    omgeving_->MaakVoorrangMelding(Rij, Tekst);
  else
    TMdiModel::MaakVoorrangMelding(Rij, Tekst);
}

void TModelHouder::VoegMeldingToe(const std::string& Tekst) {
  // Differs from its neighbours: the base is called in all cases, and the main timers get the text
  // in addition when they exist. Making this an either-or choice like the others would leave the
  // base without the messages during a run.
  TMdiModel::VoegMeldingToe(Tekst);
  if (Delen.Hoofdtimers) Delen.Hoofdtimers->VoegMeldingToe(Tekst);
}

void TModelHouder::MeldStilstaandeLok(u_lok::TLokRij* Lok) {
  if (Delen.Hoofdtimers)
    Delen.Hoofdtimers->MeldStilstaandeLok(Lok);
  else
    TMdiModel::MeldStilstaandeLok(Lok);
}

void TModelHouder::ToonBlokkaartWaarde(u_varrdn::TBezetmelder* Module, uint8_t Stap, uint8_t Richting, uint8_t Licht) {
  if (omgeving_)
    omgeving_->ToonBlokkaartWaarde(Module, Stap, Richting, Licht);
  else
    TMdiModel::ToonBlokkaartWaarde(Module, Stap, Richting, Licht);
}

void TModelHouder::SchrijfLog(uint32_t Categorie, const std::string& Tekst) {
  if (omgeving_)
    omgeving_->SchrijfLog(Categorie, Tekst);
  else
    TMdiModel::SchrijfLog(Categorie, Tekst);
}

void TModelHouder::ToonMelding(const std::string& Tekst) {
  if (omgeving_)
    omgeving_->ToonMelding(Tekst);
  else
    TMdiModel::ToonMelding(Tekst);
}

void TModelHouder::BlokGewijzigd(u_varrdn::TBlok* Blok) {
  if (omgeving_)
    omgeving_->BlokGewijzigd(Blok);
  else
    TMdiModel::BlokGewijzigd(Blok);
}

int TModelHouder::GeefBaanoverzichtPagina() {
  return omgeving_ ? omgeving_->GeefBaanoverzichtPagina() : TMdiModel::GeefBaanoverzichtPagina();
}

void TModelHouder::KiesBaanoverzichtPagina(int Pagina) {
  if (omgeving_)
    omgeving_->KiesBaanoverzichtPagina(Pagina);
  else
    TMdiModel::KiesBaanoverzichtPagina(Pagina);
}

void TModelHouder::VerversRijwindowVan(u_lok::TLokRij* Lok) {
  if (omgeving_)
    omgeving_->VerversRijwindowVan(Lok);
  else
    TMdiModel::VerversRijwindowVan(Lok);
}

void TModelHouder::SluitAndereRijwindowsVoor(u_lok::TLokRij* Lok) {
  if (omgeving_)
    omgeving_->SluitAndereRijwindowsVoor(Lok);
  else
    TMdiModel::SluitAndereRijwindowsVoor(Lok);
}

void TModelHouder::ToonRijwindow(u_lok::TLokRij* Lok, uint8_t Vlaggen) {
  if (omgeving_)
    omgeving_->ToonRijwindow(Lok, Vlaggen);
  else
    TMdiModel::ToonRijwindow(Lok, Vlaggen);
}

bool TModelHouder::IsVerbonden() { return omgeving_ ? omgeving_->IsVerbonden() : TMdiModel::IsVerbonden(); }

void TModelHouder::VraagBezetmelder(int Nummer, uint8_t Waarde, std::string& Antwoord, uint8_t Richting,
                                    uint8_t Aantal) {
  // The answer comes back through Antwoord, which is passed by reference to whichever side handles
  // the question.
  if (omgeving_)
    omgeving_->VraagBezetmelder(Nummer, Waarde, Antwoord, Richting, Aantal);
  else
    TMdiModel::VraagBezetmelder(Nummer, Waarde, Antwoord, Richting, Aantal);
}

u_bnvar::TLijnen* TModelHouder::ZoekLijn(int Nummer) {
  return omgeving_ ? omgeving_->ZoekLijn(Nummer) : TMdiModel::ZoekLijn(Nummer);
}

::Wissels::TPijl* TModelHouder::ZoekPijl(int Nummer) {
  return omgeving_ ? omgeving_->ZoekPijl(Nummer) : TMdiModel::ZoekPijl(Nummer);
}

::Wissels::TDraaischijf* TModelHouder::ZoekDraaischijf(int Nummer) {
  return omgeving_ ? omgeving_->ZoekDraaischijf(Nummer) : TMdiModel::ZoekDraaischijf(Nummer);
}

::Wissels::TSchakelaar* TModelHouder::ZoekSchakelaar(int Nummer) {
  return omgeving_ ? omgeving_->ZoekSchakelaar(Nummer) : TMdiModel::ZoekSchakelaar(Nummer);
}

::Wissels::TWissel* TModelHouder::ZoekWissel(int Nummer) {
  return omgeving_ ? omgeving_->ZoekWissel(Nummer) : TMdiModel::ZoekWissel(Nummer);
}

::Wissels::TOntkoppel* TModelHouder::ZoekOntkoppel(int Nummer) {
  return omgeving_ ? omgeving_->ZoekOntkoppel(Nummer) : TMdiModel::ZoekOntkoppel(Nummer);
}

::Wissels::TSein* TModelHouder::ZoekSeinBesturing(int Nummer, uint8_t Modus) {
  return omgeving_ ? omgeving_->ZoekSeinBesturing(Nummer, Modus) : TMdiModel::ZoekSeinBesturing(Nummer, Modus);
}

::Wissels::TWissel* TModelHouder::ZoekWisselOpAdres(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) {
  // Looks at the first address of points and ZoekWisselOpAdres2 at the second. The handlers of
  // station reports call them in that order and take a null result as not found.
  return omgeving_ ? omgeving_->ZoekWisselOpAdres(Adres, Decoder, Soort)
                   : TMdiModel::ZoekWisselOpAdres(Adres, Decoder, Soort);
}

::Wissels::TWissel* TModelHouder::ZoekWisselOpAdres2(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) {
  return omgeving_ ? omgeving_->ZoekWisselOpAdres2(Adres, Decoder, Soort)
                   : TMdiModel::ZoekWisselOpAdres2(Adres, Decoder, Soort);
}

::Wissels::TWisselBasis* TModelHouder::ZoekElementVanDecoder(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) {
  return omgeving_ ? omgeving_->ZoekElementVanDecoder(Adres, Decoder, Soort)
                   : TMdiModel::ZoekElementVanDecoder(Adres, Decoder, Soort);
}

void TModelHouder::com_digitaalAlgTekst(int Soort, const std::string& Tekst) {
  // Texts of the station go to the part that also handles its other reports.
  if (Delen.Meldingen)
    Delen.Meldingen->com_digitaalAlgTekst(Soort, Tekst);
  else
    TMdiModel::com_digitaalAlgTekst(Soort, Tekst);
}

bool TModelHouder::IsNoodstop() { return omgeving_ ? omgeving_->IsNoodstop() : TMdiModel::IsNoodstop(); }

void TModelHouder::DinZetBlokLicht(uint16_t Blok, uint8_t Soort) {
  // The station commands from here through MassothLocOpdracht go to the part that sends commands.
  // The surroundings are not asked, so without that part they end in the base class.
  if (Delen.CentraleOpdrachten)
    Delen.CentraleOpdrachten->DinZetBlokLicht(Blok, Soort);
  else
    TMdiModel::DinZetBlokLicht(Blok, Soort);
}

void TModelHouder::DinZetBlokUit(uint16_t Blok, uint8_t Soort) {
  if (Delen.CentraleOpdrachten)
    Delen.CentraleOpdrachten->DinZetBlokUit(Blok, Soort);
  else
    TMdiModel::DinZetBlokUit(Blok, Soort);
}

void TModelHouder::DinStuurBlok(uint16_t Blok, uint16_t Adres, const std::string& Modus, uint8_t Snelheid, bool Vooruit,
                                bool Licht, const std::string& Functies, uint8_t Extra) {
  if (Delen.CentraleOpdrachten)
    Delen.CentraleOpdrachten->DinStuurBlok(Blok, Adres, Modus, Snelheid, Vooruit, Licht, Functies, Extra);
  else
    TMdiModel::DinStuurBlok(Blok, Adres, Modus, Snelheid, Vooruit, Licht, Functies, Extra);
}

void TModelHouder::DinBlokPolling(uint16_t Kaart, bool Gelijk) {
  if (Delen.CentraleOpdrachten)
    Delen.CentraleOpdrachten->DinBlokPolling(Kaart, Gelijk);
  else
    TMdiModel::DinBlokPolling(Kaart, Gelijk);
}

void TModelHouder::DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) {
  if (Delen.CentraleOpdrachten)
    Delen.CentraleOpdrachten->DinOntkoppelBlokkaart(Kaart, Soort);
  else
    TMdiModel::DinOntkoppelBlokkaart(Kaart, Soort);
}

void TModelHouder::EPLeesEvents(const std::string& Adressen) {
  if (Delen.CentraleOpdrachten)
    Delen.CentraleOpdrachten->EPLeesEvents(Adressen);
  else
    TMdiModel::EPLeesEvents(Adressen);
}

void TModelHouder::MassothLocOpdracht(uint16_t Adres, bool Claim) {
  if (Delen.CentraleOpdrachten)
    Delen.CentraleOpdrachten->MassothLocOpdracht(Adres, Claim);
  else
    TMdiModel::MassothLocOpdracht(Adres, Claim);
}

bool TModelHouder::KoppelHandregelaar(u_varfil::TFileHand* Regelaar, u_lok::TLokRij* Lok, bool Controleer) {
  // The result of the part is handed back unchanged, so the caller must look at it to know whether
  // the coupling was made.
  return Delen.Handregelaars ? Delen.Handregelaars->KoppelHandregelaar(Regelaar, Lok, Controleer)
                   : TMdiModel::KoppelHandregelaar(Regelaar, Lok, Controleer);
}

bool TModelHouder::HeeftSimulatieMelding(u_lok::TLokRij* Lok) {
  return Delen.Simulatie ? Delen.Simulatie->HeeftSimulatieMelding(Lok) : TMdiModel::HeeftSimulatieMelding(Lok);
}

void TModelHouder::ControleerNoodstopKnop(int Nummer) {
  if (omgeving_)
    omgeving_->ControleerNoodstopKnop(Nummer);
  else
    TMdiModel::ControleerNoodstopKnop(Nummer);
}

bool TModelHouder::IsNetwerkPcActief() {
  return Delen.NetwerkClient ? Delen.NetwerkClient->IsNetwerkPcActief() : TMdiModel::IsNetwerkPcActief();
}

void TModelHouder::VerwijderClaims(int32_t LokId) {
  // The run state part is asked here and in the two methods that follow, so that claims, block
  // cards and the restored state are handled in one place.
  if (Delen.Loopstand)
    Delen.Loopstand->VerwijderClaims(LokId);
  else
    TMdiModel::VerwijderClaims(LokId);
}

void TModelHouder::VerwijderLokUitBlokkaarten(u_lok::TLokRij* Rij, bool HccmPauze) {
  if (Delen.Loopstand)
    Delen.Loopstand->VerwijderLokUitBlokkaarten(Rij, HccmPauze);
  else
    TMdiModel::VerwijderLokUitBlokkaarten(Rij, HccmPauze);
}

bool TModelHouder::StandHerstellen() { return Delen.Loopstand ? Delen.Loopstand->StandHerstellen() : TMdiModel::StandHerstellen(); }

void TModelHouder::SorteerLokken(u_lok::TLokRij* Rij) {
  if (Delen.LokRijen)
    Delen.LokRijen->SorteerLokken(Rij);
  else
    TMdiModel::SorteerLokken(Rij);
}

void TModelHouder::BijwerkenTreintypeLokken(u_varfil::TFileType* Type) {
  if (Delen.LokRijen)
    Delen.LokRijen->BijwerkenTreintypeLokken(Type);
  else
    TMdiModel::BijwerkenTreintypeLokken(Type);
}

void TModelHouder::ZetVerhoogdeVoorrang(u_lok::TLokRij* Rij, bool Vooraan) {
  if (Delen.LokRijen)
    Delen.LokRijen->ZetVerhoogdeVoorrang(Rij, Vooraan);
  else
    TMdiModel::ZetVerhoogdeVoorrang(Rij, Vooraan);
}

void TModelHouder::PostTreintypeGewijzigd() {
  // A changed train type is passed on as a request for the priority order, so the name on the part
  // differs from the one here.
  if (Delen.LokRijen)
    Delen.LokRijen->PostVoorrangVolgorde();
  else
    TMdiModel::PostTreintypeGewijzigd();
}

void TModelHouder::OntkoppelStuurstand(u_varfil::TFileStuu* Stuurstand) {
  // Also reached from a refusal of the Massoth station, when the refused address belongs to a cab
  // car.
  if (Delen.LokRijen)
    Delen.LokRijen->OntkoppelStuurstand(Stuurstand);
  else
    TMdiModel::OntkoppelStuurstand(Stuurstand);
}

bool TModelHouder::LokInBewerking(int32_t LokId) {
  return omgeving_ ? omgeving_->LokInBewerking(LokId) : TMdiModel::LokInBewerking(LokId);
}

bool TModelHouder::TypeInBewerking(int32_t TypeId) {
  return omgeving_ ? omgeving_->TypeInBewerking(TypeId) : TMdiModel::TypeInBewerking(TypeId);
}

u_lok::TLokRij* TModelHouder::GeefRijvensterLok() {
  return omgeving_ ? omgeving_->GeefRijvensterLok() : TMdiModel::GeefRijvensterLok();
}

bool TModelHouder::HeeftVasteTreinroute(u_lok::TLokRij* Lok) {
  return omgeving_ ? omgeving_->HeeftVasteTreinroute(Lok) : TMdiModel::HeeftVasteTreinroute(Lok);
}

bool TModelHouder::MagVolgendBlokKiezen(u_lok::TLokRij* Lok) {
  return omgeving_ ? omgeving_->MagVolgendBlokKiezen(Lok) : TMdiModel::MagVolgendBlokKiezen(Lok);
}

void TModelHouder::ZetBestemming(u_lok::TLokRij* Lok, u_varrdn::TBlok* Blok) {
  if (omgeving_)
    omgeving_->ZetBestemming(Lok, Blok);
  else
    TMdiModel::ZetBestemming(Lok, Blok);
}

void TModelHouder::ZetDoorrijdenNaarBestemming(u_lok::TLokRij* Lok) {
  if (omgeving_)
    omgeving_->ZetDoorrijdenNaarBestemming(Lok);
  else
    TMdiModel::ZetDoorrijdenNaarBestemming(Lok);
}

void TModelHouder::VerversLokOverzicht(u_lok::TLokRij* Rij) {
  if (omgeving_)
    omgeving_->VerversLokOverzicht(Rij);
  else
    TMdiModel::VerversLokOverzicht(Rij);
}

void TModelHouder::ZetRegelVerborgen(u_lok::TLokRij* Rij, bool Verborgen) {
  if (omgeving_)
    omgeving_->ZetRegelVerborgen(Rij, Verborgen);
  else
    TMdiModel::ZetRegelVerborgen(Rij, Verborgen);
}

void TModelHouder::ToonInBaanoverzicht(u_lok::TLokRij* Lok, const std::string& Tekst) {
  if (omgeving_)
    omgeving_->ToonInBaanoverzicht(Lok, Tekst);
  else
    TMdiModel::ToonInBaanoverzicht(Lok, Tekst);
}

std::string TModelHouder::GeefBaanoverzichtLijst(int Nummer) {
  return omgeving_ ? omgeving_->GeefBaanoverzichtLijst(Nummer) : TMdiModel::GeefBaanoverzichtLijst(Nummer);
}

QWidget* TModelHouder::MaakBlokSeinBeeld(u_varrdn::TBlok* Blok, int Soort) {
  return omgeving_ ? omgeving_->MaakBlokSeinBeeld(Blok, Soort) : TMdiModel::MaakBlokSeinBeeld(Blok, Soort);
}

void TModelHouder::ZetSeinVolgendBlok(::Wissels::TSein* Sein, u_varrdn::TBlok* Blok) {
  if (Delen.Seinstanden)
    Delen.Seinstanden->ZetSeinVolgendBlok(Sein, Blok);
  else
    TMdiModel::ZetSeinVolgendBlok(Sein, Blok);
}

void TModelHouder::VerwerkTableauBlok(u_varrdn::TBlok* Blok, bool Bezet) {
  // The part handles the block as a button of the tableau, with Bezet as the state of that button.
  if (Delen.Tableaus)
    Delen.Tableaus->VerwerkTableauKnop(Blok, Bezet);
  else
    TMdiModel::VerwerkTableauBlok(Blok, Bezet);
}

bool TModelHouder::IsTableauBlokVast(u_varrdn::TExternTableau* Tableau, u_varrdn::TBlok* Blok, u_lok::TLokRij* Lok,
                                     int Modus) {
  // The rule itself is a static function. The pointer is only tested to see whether tableaus are
  // set up, and the object behind it is not used.
  return Delen.Tableaus ? u_tableaus::TExterneTableaus::IsTableauBlokVast(Tableau, Blok, Lok, Modus)
                               : TMdiModel::IsTableauBlokVast(Tableau, Blok, Lok, Modus);
}

bool TModelHouder::IsTableauActiefBuitenEersteModus(u_varrdn::TExternTableau* Tableau) {
  return Delen.Tableaus ? u_tableaus::TExterneTableaus::IsTableauActiefBuitenEersteModus(Tableau)
                               : TMdiModel::IsTableauActiefBuitenEersteModus(Tableau);
}

bool TModelHouder::StuurParallelOpdracht(uint16_t Poort, uint8_t Serie, uint8_t Opdracht) {
  return Delen.Parallel ? Delen.Parallel->StuurParallelOpdracht(Poort, Serie, Opdracht)
                               : TMdiModel::StuurParallelOpdracht(Poort, Serie, Opdracht);
}

bool TModelHouder::MagVasteRouteRijden(u_lok::TLokRij* Rij, u_varfil::TFileDvhe* Route) {
  // The fixed route questions and commands from here through StuurVasteRouteStap go to the same
  // part, so what is stored for a route and what is asked about it stay together.
  return Delen.Treinroutes ? Delen.Treinroutes->MagVasteRouteRijden(Rij, Route)
                                  : TMdiModel::MagVasteRouteRijden(Rij, Route);
}

void TModelHouder::BewaarVasteRouteBlokken(u_varfil::TFileDvhe* Route, u_lok::TLokRij* Rij) {
  if (Delen.Treinroutes)
    Delen.Treinroutes->BewaarVasteRouteBlokken(Route, Rij);
  else
    TMdiModel::BewaarVasteRouteBlokken(Route, Rij);
}

void TModelHouder::VerwijderVasteRouteBlokken(int32_t RouteId) {
  if (Delen.Treinroutes)
    Delen.Treinroutes->VerwijderVasteRouteBlokken(RouteId);
  else
    TMdiModel::VerwijderVasteRouteBlokken(RouteId);
}

void TModelHouder::StuurVasteRouteStap(int Nummer, uint16_t Adres, int Vlag) {
  if (Delen.Treinroutes)
    Delen.Treinroutes->StuurVasteRouteStap(Nummer, Adres, Vlag);
  else
    TMdiModel::StuurVasteRouteStap(Nummer, Adres, Vlag);
}

void TModelHouder::ZetWaarTot(u_varfil::TFileAclo* Actie, int Ms) {
  if (Delen.Logica)
    Delen.Logica->ZetWaarTot(Actie, Ms);
  else
    TMdiModel::ZetWaarTot(Actie, Ms);
}

::Wissels::TWisselBasis* TModelHouder::ZoekSchakelElement(int Nummer) {
  return omgeving_ ? omgeving_->ZoekSchakelElement(Nummer) : TMdiModel::ZoekSchakelElement(Nummer);
}

std::string TModelHouder::GeefInfoBezetmeldpunten(u_varrdn::TBlok* Blok, uint8_t Soort) {
  // Answered by the train routes part, although the question is about occupancy points.
  return Delen.Treinroutes ? Delen.Treinroutes->GeefInfoBezetmeldpunten(Blok, Soort)
                                  : TMdiModel::GeefInfoBezetmeldpunten(Blok, Soort);
}

bool TModelHouder::IsKruisingWissel(::Wissels::TWissel* Wissel) {
  // A static function again: the test of the pointer tells whether a crossing is set up, while the
  // two methods below do use the object.
  return Delen.Kruising ? u_kruising::TKruising::IsKruisingWissel(Wissel) : TMdiModel::IsKruisingWissel(Wissel);
}

bool TModelHouder::IsKruisingVerbonden() {
  return Delen.Kruising ? Delen.Kruising->IsKruisingVerbonden() : TMdiModel::IsKruisingVerbonden();
}

void TModelHouder::StuurNaarKruising(int Code, int Nummer) {
  if (Delen.Kruising)
    Delen.Kruising->StuurNaarKruising(Code, Nummer);
  else
    TMdiModel::StuurNaarKruising(Code, Nummer);
}

bool TModelHouder::HeeftInfoPoort() {
  return Delen.Infodienst ? u_infodienst::TInfoDienst::HeeftInfoPoort() : TMdiModel::HeeftInfoPoort();
}

void TModelHouder::StuurLokStand(int Soort, u_lok::TLokRij* Lok, u_varrdn::TBlok* Blok) {
  if (Delen.Infodienst)
    Delen.Infodienst->StuurLokStand(Soort, Lok, Blok);
  else
    TMdiModel::StuurLokStand(Soort, Lok, Blok);
}

bool TModelHouder::IsGeenGeluid() { return omgeving_ ? omgeving_->IsGeenGeluid() : TMdiModel::IsGeenGeluid(); }

bool TModelHouder::IsGeenRook() { return omgeving_ ? omgeving_->IsGeenRook() : TMdiModel::IsGeenRook(); }

bool TModelHouder::IsTreinVolgen() { return omgeving_ ? omgeving_->IsTreinVolgen() : TMdiModel::IsTreinVolgen(); }

bool TModelHouder::IsNietsVerbergen() {
  return omgeving_ ? omgeving_->IsNietsVerbergen() : TMdiModel::IsNietsVerbergen();
}

// The records of the database stay loaded when a model goes, so what they remember of the run has
// to be cleared by hand. Only fields in memory are set here; no record is saved.
void TModelHouder::WisDatabaseLooptijd() {
  namespace f = u_varfil;
  // Walks a list that may not be loaded. The record is passed by reference, so the changes land in
  // the list itself and not in a copy.
  auto elk = [](const auto& lijst, auto&& doe) {
    if (lijst)
      for (int i = 0; i < lijst->Count(); ++i) doe(*lijst->Records(i));
  };
  // A hand controller drives no locomotive any more and is set up anew; the
  // input card and the uncoupler it knew belong to the old model.
  elk(f::LijstHand, [](f::TFileHand& h) {
    // These pointers lead into the model that is going. Left in place, the next use of the
    // controller would read objects that no longer exist.
    h.Lok = nullptr;
    h.Stap = 0;
    h.opzetten = true;
    h.ingangDecoder = nullptr;
    // Cleared together with ingangDecoder: if it stayed true with a null decoder, the input would
    // count as searched for and not found.
    h.IngangGezocht = false;
    h.Ontkoppelaar = nullptr;
    h.StapStand.reset();
    h.loop = {};
  });
  // The controls forget their times and counts, and one that was switched off for the moment takes
  // part again in the next run.
  elk(f::LijstCont, [](f::TFileCont& c) {
    c.laatsteWijziging = 0;
    c.stilSinds = 0;
    c.teller = 0;
    c.tijdelijkUit = false;
  });
  // The list holds locomotives of the old run. Only the list is emptied; the train type itself
  // stays as it is.
  elk(f::LijstType, [](f::TFileType& t) { t.ActieveLokken.clear(); });
}

bool TModelHouder::GeefTestRit(uint8_t& Stap, uint8_t& Richting) {
  // TestRit can be left unset, and calling an empty function object would throw, so it is tested
  // first. Step and direction come back through the two references.
  return TestRit ? TestRit(Stap, Richting) : TMdiModel::GeefTestRit(Stap, Richting);
}

void TModelHouder::SchrijfTestLog(const std::string& Tekst) {
  if (omgeving_)
    omgeving_->SchrijfTestLog(Tekst);
  else
    TMdiModel::SchrijfTestLog(Tekst);
}

bool TModelHouder::IsBezetmeldpuntBezet(int Nummer) {
  return omgeving_ ? omgeving_->IsBezetmeldpuntBezet(Nummer) : TMdiModel::IsBezetmeldpuntBezet(Nummer);
}

void TModelHouder::ZetBezetmeldpunt(int Nummer, bool Bezet) {
  // SRCP reports of occupancy come in through here with the number as the server gave it.
  if (omgeving_)
    omgeving_->ZetBezetmeldpunt(Nummer, Bezet);
  else
    TMdiModel::ZetBezetmeldpunt(Nummer, Bezet);
}

void TModelHouder::BlokStopKnipperen(u_varrdn::TBlok* Blok) {
  if (omgeving_)
    omgeving_->BlokStopKnipperen(Blok);
  else
    TMdiModel::BlokStopKnipperen(Blok);
}

bool TModelHouder::HeeftLogischeActies() {
  return omgeving_ ? omgeving_->HeeftLogischeActies() : TMdiModel::HeeftLogischeActies();
}

uint8_t TModelHouder::OpstelSpoorControleerVertrek(u_varrdn::TOpstelSpoor* Groep, u_lok::TLokRij* Lok, bool HandRoute,
                                                   int Modus, u_varrdn::TBlok* Blok) {
  // The answer is a code and not a yes or no, and is handed back untouched from whichever side
  // gives it.
  return omgeving_ ? omgeving_->OpstelSpoorControleerVertrek(Groep, Lok, HandRoute, Modus, Blok)
                   : TMdiModel::OpstelSpoorControleerVertrek(Groep, Lok, HandRoute, Modus, Blok);
}

}  // namespace u_modelhouder
