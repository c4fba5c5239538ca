#pragma once
// The window "Extra functies": cranes of six kinds and three Märklin special
// cars, all driven as locomotive decoders. A crane moves one axis at a time
// (three sliders, or keys); keys can be recorded as macros in "kkma.dba" and
// played back, also on behalf of a special action.
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "u_f_child.h"
#include "u_f_mdi.h"
#include "u_kindvensters.h"
#include "u_varfil.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace u_f_kkma {
class Tf_kkma;
}

namespace u_f_extr {

// Virtual key codes the window knows.
namespace toets {
constexpr int Clear = 12, PageUp = 33, PageDown = 34, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45,
              Delete = 46, Num0 = 96, Num2 = 98, Num3 = 99, Num4 = 100, Num5 = 101, Num6 = 102, Num8 = 104,
              Num9 = 105, Decimal = 110;
}

// The virtual key code of a Qt key (pad digits by their own codes); 0 when
// the window has no use for it.
int CraneToets(int QtToets, bool Keypad);

// One crane per crane type.
struct TKraanType {
  int Type = 0;
  uint16_t Adres = 1;
  int Functie = 0;          // function 1..4 selecting the moving axis, 0 none
  int LaatsteSnelheid = 0;  // -14..14
  bool Beweegt = false;
  int SnelheidExtra = 0;    // Märklin 46715: 0 or 1 added to the step
  bool Vooruit = true;
  bool Licht = false;
  bool Magneet = false;
  bool EersteCommando = true;
  int Motor = 1;            // Roco (Motorola): 1..4
  std::string MotorRichting = "vvvv";
  std::string LaatsteFuncties;
};

class Tf_extr : public u_f_child::Tf_child, public u_kindvensters::TExtraFunctiesVenster {
 public:
  explicit Tf_extr(QMdiArea* Area);
  ~Tf_extr() override;

  // ---- Seams (the station, the clock, waits, the macro editor) ----
  std::function<void(const std::string& Formaat, uint16_t Adres, uint8_t Snelheid, bool Licht, bool Vooruit,
                     const std::string& Functies, const std::string& Opties)>
      ZendLocomotief;
  std::function<void(uint16_t Adres, bool Licht)> KeerLocomotief;
  std::function<int64_t()> Nu;             // milliseconds
  std::function<void(int Ms)> Wacht;       // processes messages meanwhile
  std::function<int(u_f_kkma::Tf_kkma&)> ToonMacroEditor;  // modal result
  std::function<void()> Piep;

  // ---- Operations ----
  int VerwerkToets(int Toets, int Aantal);
  void StuurKraan(bool Herhaal);
  void ZetBeginStand();
  bool StartMacroVanActie(const std::string& Data);
  bool VoerUit(const std::string& Tekst) override { return StartMacroVanActie(Tekst); }
  void KiesKraanType(int Index);  // cmb_kraantype chosen
  void trbChanged(QSlider* Slider);
  void KiesMotor(int Motor);
  void but_richtingClick();
  void tim_marklin46715Timer();
  void Timer1Timer();
  void but_opnemenClick();
  void but_stopClick();
  void but_afspelenClick();
  void but_verwijderClick();
  void but_wijzigClick();
  void ZetMacroKnoppen();
  void ZetRijtuigen();
  void StuurRijtuig(int Rijtuig, bool Puls = false, bool Schoon = false);

  // ---- State ----
  std::array<TKraanType, 6> Kranen;
  std::string FormaatMarklin, FormaatDcc, FormaatEigen;
  bool Opnemen = false;
  bool Afspelen = false;
  bool Wachten = false;          // a command sequence waits; keys are ignored
  bool MotorKeuze = false;       // a Roco (Motorola) motor selection runs
  bool SluitNaMacro = false;
  u_varfil::TKkmaLijst Opname;   // the steps being recorded
  u_varfil::TKkmaLijst Speellijst;
  int64_t VolgendeStap = 0;
  int64_t VorigeToets = 0;
  bool GeenAs = true;            // no axis was selected by the last command
  std::array<bool, 3> NietVanToepassing{};  // hook, arm, rotation

  QTabWidget* pag = nullptr;
  QWidget* tab_kranen = nullptr;
  QWidget* tab_marklin = nullptr;
  QComboBox* cmb_kraantype = nullptr;
  QSpinBox* spn_adres = nullptr;
  QSlider* trb_hijs = nullptr;
  QSlider* trb_arm = nullptr;
  QSlider* trb_draai = nullptr;
  QPushButton* but_magneet = nullptr;
  QPushButton* but_richting = nullptr;
  QPushButton* but_stopbeweging = nullptr;
  QComboBox* cmb_rocomot = nullptr;
  QLabel* lbl_rocomot = nullptr;
  QComboBox* cmb_macro = nullptr;
  QPushButton* but_opnemen = nullptr;
  QPushButton* but_stop = nullptr;
  QPushButton* but_afspelen = nullptr;
  QPushButton* but_verwijder = nullptr;
  QPushButton* but_wijzig = nullptr;
  QCheckBox* chk_macroherhaal = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* tim_marklin46715 = nullptr;
  // Special cars.
  QCheckBox* chk_pano = nullptr;
  QCheckBox* chk_disco = nullptr;
  QCheckBox* chk_meet = nullptr;
  std::array<QCheckBox*, 4> chk_panof{};
  std::array<QCheckBox*, 3> chk_discof{};
  QCheckBox* chk_alle = nullptr;
  QPushButton* but_volgend = nullptr;
  QComboBox* cmb_meet = nullptr;
  QSpinBox* spn_marmeetadres = nullptr;
  QPushButton* but_schoon = nullptr;

  int GekozenType() const;

 protected:
  void FormShow() override;
  void FormClose(u_f_child::TSluitActie& Actie) override;
  void FormDestroy() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void StuurKraanMotorola(TKraanType& K, int S);
  void StuurKraanDcc(TKraanType& K, int S, bool VanSchuif);
  void Zend(const TKraanType& K, const std::string& Formaat, int Snelheid, const std::string& Functies,
            const std::string& Opties = {});
  void Keer(const TKraanType& K, bool Licht);
  bool WachtEnBlijf(int Ms);  // false when the window went meanwhile
  void PasSchuifRegelsToe();
  void LaadMacroNamen();
  bool IsMacro(const std::string& Naam) const;
  bool KeertZelf() const;     // ECoS or LocoNet reverse with a speed-0 command

  bool vullen_ = false;
  int verwerkDiepte_ = 0;
};

}  // namespace u_f_extr
