#pragma once
// "Uitkomst logische acties": the current value of every logical action
// while the layout runs; the operator sets those that are set from outside
// (condition kind 0). The lines carry the ids of their logical actions.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "u_f_child.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class TToviCheckListbox;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileAclo;
}

namespace u_f_loac {

// The group and text filter the two results windows share: a box per group
// in use ("Toon groep") and a text box ("Begint met" / "Zoek tekst"), with
// their settings "<key>_extra_chk" and "<key>_extra_txt" in section "Forms".
class TGroepFilter {
 public:
  QGroupBox* grb_groep = nullptr;
  std::array<QCheckBox*, 10> chk_groep{};
  QGroupBox* grb_tekst = nullptr;
  QLineEdit* edt_tekst = nullptr;

  void Maak(QWidget* Ouder);
  // Shows the boxes of the groups in use (-1: none), stacked; hides the group
  // box when no group is in use.
  void ZetGroepenInGebruik(const std::vector<int>& Groepen);
  bool GroepInGebruik(int g) const { return g >= 0 && g <= 9 && inGebruik_[static_cast<size_t>(g)]; }
  // Does a record with this name and group pass both filters?
  bool Toont(const std::string& Naam, int Groep) const;
  void LeesInstellingen(const std::string& Sleutel);
  void SchrijfInstellingen(const std::string& Sleutel) const;
  // The caption of the text box follows its text.
  void ZetTekstKop();

 private:
  std::array<bool, 10> inGebruik_{};
};

// What the two results windows share: a list whose lines carry the ids of
// their records, the filter with its settings, the engine's message that one
// record's value changed and the message that a record was deleted.
class TUitkomstVenster : public u_f_child::Tf_child {
 public:
  TGroepFilter Filter;

  // Refills the list with the filters; with Verzamel the groups in use are
  // collected first (at creation).
  virtual void VulLijst(bool Verzamel) = 0;

 protected:
  // Naam: the form name; Bericht: the engine's message to refresh a line.
  TUitkomstVenster(QMdiArea* Area, const char* Naam, int Bericht);
  // Builds the filter beside the list and refills the list when it changes.
  void MaakFilter(QVBoxLayout* Rechts);
  // The line of one record (the engine's message).
  virtual void Ververs(int32_t Id) = 0;
  // After a line left the list.
  virtual void NaVerwijderRegel() {}
  void FormShow() override;
  void FormClose(u_f_child::TSluitActie& Actie) override;
  bool event(QEvent* e) override;

  QListWidget* regelLijst_ = nullptr;        // set by the window
  std::unordered_map<int32_t, int> regels_;  // id -> line
  bool vullen_ = false;

 private:
  std::string Sleutel() const;
  void VerwijderRegel(int32_t Id);

  int bericht_;
};

class Tf_loac : public TUitkomstVenster {
 public:
  Tf_loac(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_loac() override;

  TToviCheckListbox* chk_actieslogisch = nullptr;
  QPushButton* but_oke = nullptr;

  void VulLijst(bool Verzamel) override;
  // Refreshes the line of one logical action (nothing when it is not shown).
  void ToonActie(int32_t Id);
  // The operator ticked or unticked a line.
  void chk_actieslogischClickCheck(int Regel);
  // The line text of a logical action as shown now.
  std::string RegelTekst(const u_varfil::TFileAclo& r) const;

 protected:
  void Ververs(int32_t Id) override { ToonActie(Id); }

 private:
  u_f_mdi::Tf_mdi* mdi_;
};

}  // namespace u_f_loac
