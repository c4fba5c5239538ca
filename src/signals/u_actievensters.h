#pragma once
// The action and logic windows as the main window makes them (special and
// logical actions, counter functions, sequences and the two results
// windows), and what these windows share: check lists whose items carry
// record ids, the switch of the track overview that uses a logical action,
// and taking a deleted record out of the running model's links.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "wm.h"

class TToviCheckListbox;
class QComboBox;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileAclo;
struct TFileLseq;
struct TFileTelf;
}  // namespace u_varfil

namespace u_actievensters {

void RegistreerActieVensters();

// The data role of the record id on the items of check lists and combo boxes.
constexpr int kIdRol = 0x0100 + 2;  // Qt::UserRole + 2 (Qt::UserRole + 1 holds the object)

// The ids of a comma list; items that are no number are skipped.
std::vector<int32_t> LeesIds(const std::string& Tekst);
bool BevatId(const std::string& Tekst, int32_t Id);

// Fills a check list with (text, id) items, nothing ticked.
void VulMetIds(TToviCheckListbox* Lijst, const std::vector<std::pair<std::string, int32_t>>& Items);
// Ticks the items whose id is in the comma list.
void VinkIds(TToviCheckListbox* Lijst, const std::string& Ids);
// The ids of the ticked items, in list order, joined by ",".
std::string AangevinkteIds(const TToviCheckListbox* Lijst);
std::vector<int32_t> AangevinkteIdLijst(const TToviCheckListbox* Lijst);

// Selects the combo item whose id is Id; Anders when there is none.
void KiesId(QComboBox* Combo, int32_t Id, int Anders = 0);
int32_t GekozenId(const QComboBox* Combo, int32_t Geen = 0);

// The logical actions (all, or of condition kind 0 only), the counter
// functions, the locos, train types and variable routes as (name, id).
std::vector<std::pair<std::string, int32_t>> LogischeActies(bool AlleenSoort0, int32_t Behalve = -1);
std::vector<std::pair<std::string, int32_t>> Telfuncties();

// "komt voor bij schakelaar " and the switch's name (its number when it has
// none) of the first switch of the track overview that uses the logical
// action (with OokTweede: also as the one it shows); empty when none; "Geen
// juiste gegevens aanwezig!" without a track overview.
std::string GeefSchakelaarVanActie(u_f_mdi::Tf_mdi* Mdi, int32_t ActieId, bool OokTweede);
bool HeeftBaanoverzicht(const u_f_mdi::Tf_mdi* Mdi);

// Once a record has been deleted: every run-time link that pointed at it is
// taken out (the engine's states of logical actions, counters and sequences,
// the model's links, the special actions' conditions, blocks and groups), and
// the open results windows drop its line. Sleutel is the freed record's
// address, used only to compare, never read. Without a main window only the
// results windows are told.
void OntkoppelAclo(u_f_mdi::Tf_mdi* Mdi, const u_varfil::TFileAclo* Sleutel, int32_t Id);
void OntkoppelTelf(u_f_mdi::Tf_mdi* Mdi, const u_varfil::TFileTelf* Sleutel, int32_t Id);
void OntkoppelLseq(u_f_mdi::Tf_mdi* Mdi, const u_varfil::TFileLseq* Sleutel);

// Sent to the results windows: the record with id WParam is about to go.
constexpr int kWM_RecordWeg = platform::WM_USER + 0x7E;

}  // namespace u_actievensters
