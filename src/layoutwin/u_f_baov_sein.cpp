// The signals of the live track diagram: making a signal from its layout
// record and its signal-table definition, and linking the signals with one
// another once all exist.
#include <algorithm>

#include "ansi.h"
#include "u_f_baov.h"
#include "u_varfil_overig.h"
#include "u_varfil_tabel.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_f_baov {

namespace {
constexpr uint8_t kSysteemEcos = 10;

// The blocks of a ";"-separated id list that exist.
std::vector<u_varrdn::TBlok*> BlokkenUitLijst(u_varrdn::TMdiModel& model, const std::string& Lijst) {
  // Order and duplicates of the list are kept, and ids without a block are dropped. With blocks 12
  // and 15 present, "12; x;;15" gives those two: "x" makes std::stoi throw, and the empty part is
  // skipped before it. std::stoi stops at the first non-digit, so "12a" also counts as 12.
  std::vector<u_varrdn::TBlok*> blokken;
  for (const std::string& deel : platform::Splits(Lijst, ';')) {
    const std::string t = platform::Trim(deel);
    if (t.empty()) continue;
    try {
      if (u_varrdn::TBlok* b = model.ZoekBlok(std::stoi(t))) blokken.push_back(b);
    } catch (const std::exception&) {
      // Not a number: no block.
    }
  }
  return blokken;
}
}  // namespace

// Builds the signal in steps that lean on one another and returns a raw pointer. On an exception
// the half-made signal is deleted and the error passed on, so the caller never receives a partly
// filled one. Links to other signals are left to KoppelSeinen, because the signals they refer to
// may not exist yet.
Wissels::TSein* Tf_baov::MaakSein(const u_varfilbaan::TFileWiss& r) {
  auto* s = new Wissels::TSein(this);
  try {
    // 1. The record's own values.
    s->Opdrachtenrij = nullptr;
    s->ZetUitgangNummer(1, r.Nummer);
    s->Id = r.WisselID;
    s->ZetBekrachtigingsTijd(r.Bekrachtiging);
    s->GekoppeldNummer = r.Koppeling;
    s->HoofdseinNummer = r.DuitsHoofd;
    s->NetwerkRol = r.Netwerk ? 1 : 0;
    s->ZetKoppelStandVoor(r.KoppelStandVoor);
    s->ZetKnipperend(r.Tegenspoor);
    s->VertrekBij0 = u_varia::SeinVertrekBij0;
    s->ZetBlok(nullptr);
    s->ToonOpPagina(0);
    s->ZetAltijdZenden(false);
    s->SeinID = r.SeinID;
    // 2. The run-time control of a signal outside model-car databases is its
    // TSeinBesturing (step 7).

    // 3. The definition of the signal table.
    const u_varfil::TFileSein* def =
        r.SeinID >= 0 ? u_varfil::ZoekRecord(r.SeinID, u_varfil::LijstSein) : nullptr;
    // Without a definition, because SeinID is negative or not in the table, the record's type
    // string describes the signal instead.
    if (def) {
      s->IsLosVoorSein = def->islosvoor;
      s->IsVertakking = def->isvertakking;
      s->Aansturing = def->aansturing;
      // This override touches the signal only. The choice of n.Nummer and the inverted-output flag
      // below still read the definition's own value.
      if (r.FuncType == 10 && r.DrieStands.empty()) s->Aansturing = 1;
      for (int slot = 0; slot < Wissels::TSein::MaxStanden; ++slot) {
        const int32_t beeld = def->seinbeeld[slot];
        // An unused slot is skipped without renumbering the rest, so n.Slot and the bits keep
        // matching the position in the definition.
        if (beeld < 1) continue;
        Wissels::TNieuweStand n;
        n.Slot = static_cast<uint8_t>(slot);
        n.Id = beeld;
        n.Nummer = def->aansturing == 0 ? r.Nummer : 0;
        // The three bits are the binary form of the slot: slot 3 sets Bit1 and Bit2 and leaves
        // Bit3 clear.
        n.Bit1 = (slot & 1) != 0;
        n.Bit2 = (slot & 2) != 0;
        n.Bit3 = (slot & 4) != 0;
        n.Plaatje = def->plaatje[slot];
        n.VorigBeeldId = def->vorig[slot];
        n.Snelheid = def->snelheidbeperkt[slot];
        n.VrijeBaan = def->vrijebaan[slot];
        if (const u_varfil::TFileSeBe* b = u_varfil::ZoekRecord(beeld, u_varfil::LijstSebe)) {
          n.Omschrijving = b->verklaring.empty() ? b->oms : b->oms + "\n" + b->verklaring;
          n.Betekenis = b->betekenis;
          n.Stelsel = b->typestelsel;
          n.Onbeveiligd = b->nietbeveiligd;
          // Negative table values become 0 before the cast; a plain cast would turn -1 into 255.
          n.Hp = static_cast<uint8_t>(b->duitshp < 0 ? 0 : b->duitshp);
          n.Vr = static_cast<uint8_t>(b->duitsvr < 0 ? 0 : b->duitsvr);
          n.ExtraGeel = b->frextrageel;
          n.BijBeperkingId = b->belgsebeid;
          n.MetKeperId = b->belgsebeidkeper;
          n.NaarKopspoorId = b->belgsebeidkopsp;
          n.Fahrbegriff6 = b->chfahrbegriff6;
          n.Dwerg = b->chdwergje;
          n.VolgendVeilig = b->nedarmmax;
          n.VolgendBeperkt = b->nedarmbeperkt;
        } else {
          // An aspect id missing from the aspect table still gives a position, with its picture
          // and speed but without description or meaning.
          n.Om32Waarde = -1;
        }
        s->VoegStandToe(n);
      }
    } else {
      s->SetSeinTypeString(platform::Trim(r.TypeString));
    }
    // 4. The inverted-output flag.
    if (def && def->aansturing != 1)
      s->FoutAangesloten = false;
    else
      s->FoutAangesloten = SeinMar ? !r.FoutAangesloten : r.FoutAangesloten;

    // 5. Kind, placement and the start aspect.
    s->ZetFunctieDecoderSoort(r.FuncType);
    s->ZetPlaatsingTekst(r.Plaatsing);
    s->ToonOpPagina(0);
    s->MetCijfer = r.Cijferbak != 0;
    s->IsLatchKaart = r.FuncType == 5;
    s->ZetAltijdZenden(false);
    s->SeinStand = Wissels::ssOnveilig;
    std::string protocol = r.Protocol;
    // A record protocol that already contains "DM" is kept; any other is replaced by EcosProtocol.
    if (u_varia::DigitaalSysteem == kSysteemEcos && r.FuncType == 11 && EcosProtocol.find("DM") != std::string::npos)
      protocol = r.Protocol.find("DM") != std::string::npos ? r.Protocol : EcosProtocol;
    s->ZetProtocol(protocol);
    if (s->HeeftMeerDanTweeStanden() && !r.DrieStands.empty()) s->LeesDrieStands(r.DrieStands);

    // 6. A second signal on the same first output of the same kind.
    const uint16_t uit1 = s->GeefUitgangNummer(1);
    // Output 0 never counts as a duplicate, and only the first clash is remembered. The signal
    // must not be in Elementen() yet, or it would match itself.
    if (uit1 != 0 && DubbelSeinAdresWaarde == 0)
      for (Wissels::TWisselPre* e : Elementen())
        if (auto* ander = dynamic_cast<Wissels::TSein*>(e))
          if (ander->GeefUitgangNummer(1) == uit1 && ander->FunctieDecoderSoort == s->FunctieDecoderSoort) {
            DubbelSeinAdresWaarde = uit1;
            break;
          }

    // 7. The traffic light of a model-car block, or the signal's control.
    if (model_) {
      u_varrdn::TBlok* blok = model_->ZoekBlok(r.Waarde10);
      if (u_varia::IsWdqDatabase) {
        if (blok) {
          // The first signal made for a block keeps it. A later one leaves the link alone, and
          // only the first block where this happens is recorded.
          if (!blok->Sein)
            blok->Sein = s;
          else if (DubbelVerkeerslichtBlokWaarde == 0)
            DubbelVerkeerslichtBlokWaarde = blok->Nummer;
        }
        s->ZetAltijdZenden(true);
      } else {
        // The unique_ptr frees the control if reading the block list throws. After release() the
        // model's list holds it as a raw pointer.
        auto besturing = std::make_unique<u_varrdn::TSeinBesturing>();
        besturing->Sein = s;
        besturing->Blok = blok;
        besturing->Waarde = static_cast<uint8_t>(r.Nummer2);
        if (blok) besturing->Blokken = BlokkenUitLijst(*model_, r.Tekst9);
        model_->SeinBesturingen.push_back(besturing.release());
      }
    }
  } catch (...) {
    // No control may keep pointing at a signal that is not made.
    if (model_) {
      auto& lijst = model_->SeinBesturingen;
      // erase returns the next element, so the iterator advances only when nothing was removed.
      // The list holds raw pointers, hence the separate delete.
      for (auto it = lijst.begin(); it != lijst.end();)
        if ((*it)->Sein == s) {
          delete *it;
          it = lijst.erase(it);
        } else {
          ++it;
        }
    }
    delete s;
    throw;
  }
  return s;
}

// Run this after every MaakSein call, since a signal made later would not be found. It reaches
// signals only through their controls, which MaakSein does not create for a model-car database.
void Tf_baov::KoppelSeinen() {
  if (!model_) return;
  auto zoekSein = [this](int32_t Id) -> Wissels::TSein* {
    // Matches on the record id, not on the output number; GekoppeldNummer and HoofdseinNummer
    // therefore hold ids.
    for (u_varrdn::TSeinBesturing* b : model_->SeinBesturingen)
      if (b->Sein && b->Sein->Id == Id) return b->Sein;
    return nullptr;
  };
  for (u_varrdn::TSeinBesturing* b : model_->SeinBesturingen) {
    Wissels::TSein* s = b->Sein;
    if (!s) continue;
    if (s->GekoppeldNummer >= 1) s->GekoppeldSein = zoekSein(s->GekoppeldNummer);
    if (s->IsActiefSoort145()) {
      if (Wissels::TSein* hoofd = zoekSein(s->HoofdseinNummer)) hoofd->VoegVolgerToe(s);
    }
    if (s->IsActiefSoort0()) {
      if (Wissels::TSein* hoofd = zoekSein(s->HoofdseinNummer)) hoofd->VoegHerhalerToe(s);
    }
    // Signals further down the list have not had their own links set at this point.
    s->VerwerkArmseinKoppelingen();
    // Blokken is also empty when the record's list named no existing block, so such a signal
    // qualifies too if it has a block of its own.
    if (b->Blokken.empty() && b->Blok && s->HeeftMeerDanTweeStanden() && s->HeeftStandSoort0() &&
        !s->IsActiefSoort145()) {
      model_->SchrijfLog(64, "Sein " + std::to_string(s->GeefUitgangNummer(1)) + " in blok " +
                                 std::to_string(b->Blok->Nummer) + " schakelt naar bijzondere besturing.");
      s->ZetBijzondereBesturing();
    }
  }
}

}  // namespace u_f_baov
