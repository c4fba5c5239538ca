#pragma once
// "(koppelen MFX decoder Zorvalen / digitale centrale)": compares a
// locomotive's object number, address and mark with the MFX locomotives of
// an ECoS command station, proposes the object that belongs to it and takes
// over the object's values. The dialog keeps copies of the station's
// objects: a "deleted" report of the station may free them while it runs.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace u_f_loke {

struct TEcosObject {
  int Id = 0;
  int Adres = 0;
  std::string Naam;
  std::string Protocol;
};

// The proposal among the objects for a locomotive: the index of the first
// object that matches by the first rule that any object meets, and the
// rule's text; -1 and "" when none.
int BepaalVoorstel(const std::vector<TEcosObject>& Lijst, int Id, int Adres, const std::string& Kenmerk,
                   std::string& Tekst);

class Tf_loke : public QDialog {
 public:
  explicit Tf_loke(QWidget* Ouder = nullptr);

  QLineEdit* edt_zorv_ecosid = nullptr;
  QLineEdit* edt_zorv_adres = nullptr;
  QLineEdit* edt_zorv_naam = nullptr;
  QLineEdit* edt_ecos_ecosid = nullptr;
  QLineEdit* edt_ecos_adres = nullptr;
  QLineEdit* edt_ecos_naam = nullptr;
  QListWidget* lst_ecosdb = nullptr;   // items carry the index of their object
  QComboBox* cmb_sortering = nullptr;
  QPushButton* but_updkop = nullptr;   // "Aanpassen vanuit digitale centrale"
  QPushButton* but_oke = nullptr;
  QPushButton* but_annuleer = nullptr;
  QPushButton* but_help = nullptr;
  QLabel* lbl_info = nullptr;
  // The help context "&Help" opens (the editor's page that opened the dialog).
  int HelpContext = 0;

  // The station's locomotives, copied (asked for and waited on by default).
  std::function<std::vector<TEcosObject>()> HaalLocs;

  void ZetNaam(const std::string& Naam);
  void ZetKenmerk(const std::string& Kenmerk);
  void ZetEcosId(int Id);
  void ZetAdres(int Adres);
  int EcosId() const { return id_; }
  int Adres() const { return adres_; }
  const std::string& Kenmerk() const { return kenmerk_; }
  bool Gelijk() const;

  void FormShow();
  void lst_ecosdbClick();
  void but_updkopClick();
  void cmb_sorteringClick();
  void but_helpClick();

 private:
  void Vergelijk();
  void ToonObject(int Index);
  void VulLijst();
  std::vector<TEcosObject> objecten_;
  int gekozen_ = -1, voorstel_ = -1;
  std::string voorstelTekst_;
  int id_ = 0, adres_ = 0;
  std::string kenmerk_;
  std::string titel_;
};

}  // namespace u_f_loke
