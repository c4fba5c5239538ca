#pragma once
// Conversion of older databases: the one-time steps that bring the tables,
// the block and layout files and the settings file ("zorv.ini") of the opened
// database up to date, and the renumbering of detectors that older versions
// numbered otherwise.
//
// Most steps are guarded by a Boolean key of section "Conv": a step runs while
// its key reads false and sets it when it is done. A keyed step is all or
// nothing: it changes its records in memory, writes each table it touched in
// one safe rewrite, and only then sets its key. When a write or the key
// fails, the records in memory and the files are put back as they were, the
// operator gets one message and the conversion stops; the step runs again in
// full at the next opening.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace u_conversie {

// The two upgrades of generated signal sets belong to the signal-set window;
// its registration sets them. While unset the step is logged and passed over.
extern std::function<void()> VulDuitsStelselAan;
extern std::function<void()> MeldSeinstelselUitbreiding;

// The rename that puts a converted file over the old one (it replaces the
// target); tests put a failing one in place.
extern std::function<bool(const std::string& Van, const std::string& Naar)> HernoemBestand;

// What the conversion asks of the main window; an unset service is skipped.
struct TOmgeving {
  std::function<void()> ConverteerKleuren;
  // The statistics file is closed while it is renamed, then opened again.
  std::function<void()> SluitStatistiek;
  std::function<void()> OpenStatistiek;
  // A loco's service counters changed: its run record follows.
  std::function<void(int32_t LokId, double Afstand, double Tijd)> ZetLokTellers;
  // After a renumbering communication may not start before a restart.
  std::function<void()> VerbiedCommunicatie;
  std::function<void(uint32_t Categorie, const std::string& Tekst)> SchrijfLog;
};

// Runs every step over the open database (tables loaded, u_varia::IniFile
// open). False when a step failed and the conversion stopped there (the
// operator has been told); the steps before it keep their keys.
bool ConverteerOudeGegevens(const TOmgeving& Omgeving);

// ---- Detector renumbering ----

// Three texts per feedback module of kind "B" or "F" (systems 0 and 1 only):
// "b"/"f" + first old number, last old number, module number.
std::vector<std::string> MaakModuleTabel();
// One old detector number in the present numbering; "0" when it has none or
// when the result does not fit in 32 bits.
std::string VertaalBezetmelder(const std::string& Tekst, const std::vector<std::string>& Modules,
                               uint8_t Systeem);
// Every element of a list translated; the separators and the order stay.
// With houdL, elements beginning with "L" (logical actions) stay as they are.
std::string VertaalLijst(const std::string& Lijst, char Scheiding, const std::vector<std::string>& Modules,
                         uint8_t Systeem, bool HoudL = false);
// Rewrites every detector number of the block, layout, old action and old
// route-step files, of the actions and of the two speed-measurement settings.
// Afronden (when given) runs last, with everything in place; when it or any
// step before fails, every file and setting is put back, the operator is told
// and the result is false.
bool HernummerBezetmelders(const TOmgeving& Omgeving, const std::function<bool()>& Afronden = {});

// ---- Pieces of single steps ----

// The per-destination and general correction entries of a block combined.
std::string VoegCorrectiesSamen(const std::string& Correcties);
// A condition or action kind after the kind renumbering of one key; the kind
// unchanged when the key does not touch it.
int HernummerSoort(const std::string& Sleutel, int Soort);

}  // namespace u_conversie
