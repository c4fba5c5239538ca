#pragma once
// "Generatie seinstelsel": writes the standard aspects and signal types of
// one or more national signal systems into the open database. Each system is
// generated once; the per-database settings ("Seinen"/"stelsel") record the
// systems made as marks ">n<". The conversion of older databases runs the
// two upgrades on a dialog that is never shown.
//
// A system whose records cannot all be written is taken back as a whole:
// what it wrote is deleted again, it stays unmarked and can be generated
// later.
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileSeBe;
struct TFileSein;
}  // namespace u_varfil

namespace u_f_seaa {

// The marks of the generated parts.
enum : int {
  kMarkNederlands = 0,
  kMarkDuitsComb = 1,
  kMarkFrans = 2,
  kMarkBelgisch = 3,
  kMarkZwitsers = 4,
  kMarkArmsein = 5,
  kMarkDuitsLos = 100,
  kMarkRichtingaanwijzer = 101,
};

// The German aspects by their place in StandIds.
enum : int {
  kHp0 = 0, kSh1, kHp1Vr0, kHp2Vr0, kHp1Vr1, kHp2Vr1, kHp1Vr2, kHp2Vr2, kVr0, kVr1, kVr2, kVr0Gedoofd,
};

class Tf_seaa : public QDialog {
 public:
  explicit Tf_seaa(u_f_mdi::Tf_mdi* Mdi, QWidget* Ouder = nullptr);

  QCheckBox* chk_nederlands = nullptr;  // "Nederlands (lichtseinen)"
  QCheckBox* chk_armsein = nullptr;     // "Nederlands (armseinen)"
  QCheckBox* chk_duits = nullptr;
  QCheckBox* chk_frans = nullptr;
  QCheckBox* chk_belgisch = nullptr;
  QCheckBox* chk_zwitsers = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_help = nullptr;

  std::array<int32_t, 14> StandIds {};

  // The steps of the ticked systems.
  int GeefAantalStappen() const;
  void FormShow();
  void chkClick();
  void but_okeClick();

  bool MaakNederlandsStelsel();
  bool MaakRichtingaanwijzer();
  bool MaakArmseinStelsel();
  bool MaakDuitsStelsel();
  bool MaakFransStelsel();
  bool MaakBelgischStelsel();
  bool MaakZwitsersStelsel();
  void VulDuitsStelselAan();
  void MeldSeinstelselUitbreiding();
  void MarkeerStelsel(int Nummer);

  // The records written by the last run, in order (tests count them).
  int GeschrevenRecords() const { return geschreven_; }

 private:
  struct TRij {
    int Rij;
    int32_t Stand;
    const char* Plaatje;
    int32_t Vorig = 0;
    uint16_t Van = 0;
    bool Vrij = false;
  };
  // Runs one system; what it wrote is taken back when a write failed.
  bool Systeem(bool (Tf_seaa::*Maak)());
  bool NederlandsStelsel();
  bool ArmseinStelsel();
  bool DuitsStelsel();
  bool FransStelsel();
  bool BelgischStelsel();
  bool ZwitsersStelsel();
  bool Richtingaanwijzer();
  void MaakDuitseSeinen(int Variant);
  // A new aspect written at once; 0 when it could not be written.
  int32_t MaakStand(const std::string& Oms, uint8_t Stelsel, uint8_t Betekenis, const std::string& Plaatje,
                    const std::string& Verklaring, const std::function<void(u_varfil::TFileSeBe&)>& Extra = {});
  void MaakSein(const std::string& Oms, uint8_t Aansturing, uint8_t Baanont, uint8_t Stelsel,
                const std::vector<TRij>& Rijen, bool LosVoor = false, bool Vertakking = false,
                int32_t VorigStandaard = 0, int VorigTot = -1);
  void Stap();
  void TerugDraaien();
  bool Hccm() const;

  u_f_mdi::Tf_mdi* mdi_;
  bool fout_ = false;
  bool voortgang_ = false;
  int geschreven_ = 0;
  std::map<std::string, int32_t> ids_;
  std::vector<int32_t> gemaakteStanden_, gemaakteSeinen_;
};

}  // namespace u_f_seaa
