// The controls of the dialog "Instellingen per database", tab by tab: what
// each one is called and shows, the key it edits, its range, the unit in which
// it shows the value and the kind of change a new value makes. The dialog is
// built from this list, and the same list shows, compares and writes.
#include "u_f_inst.h"

namespace u_f_inst {

// Nine captions in the same order as the groups of rows below: the rows with "tab_divers1" come
// first and match "Algemeen-1", those with "TabSheet1" come last and match "Handmatige
// wisselstraten". A row names its tab by that internal name and not by its caption, so a caption
// can be reworded without touching the rows. A new tab needs a caption, rows and a larger array
// length. Note that cmb_digsysClick addresses pages by position (1, 4 and 5), so a change in the
// order of the pages must be carried through there.
const char* const TabNamen[9] = {"Algemeen-1", "Algemeen-2", "Algemeen-3", "Seinen/Wissels", "Snelheid/Bestemming",
                                 "Remmen/Spooktrein/Massa", "Kleuren", "Parallel63/OM32/Plaatjes/Auto",
                                 "Handmatige wisselstraten"};

namespace {

using B = TBesturing;
using E = TEenheid;
using V = TVlag;
// The default section of the helpers below. A row for another section has to spell out the
// defaulted arguments before it too: "maxdiep" passes its step, E::Zelfde and V::Geen only to be
// able to give "AutoZoek". Forgetting the section raises no compile error. The row then looks for
// its key under "Instellingen", and SlaTabelOp skips it without a message when that pair is not in
// the key table. The same key name may occur in several sections, as "maxtijd" does in "AutoZoek"
// and "hwstr", so the pair identifies a setting.
constexpr const char* I = "Instellingen";

// Makes a group box. Section and key are null, and SlaTabelOp skips the row on that ground as well
// as on its kind, so a group is never compared or written. The rows under a group carry no
// reference to it; in this list they follow it until the next group of the same tab. Keep that
// order when adding a setting: put the new row below the group where it belongs, not at the end of
// the tab. The block width on "tab_kleuren" is the one row on a tab without a group row.
TInstBinding G(const char* tab, const char* naam, const char* tekst) { return {tab, B::Groep, naam, tekst, nullptr, nullptr}; }
// Makes a check box with the range 0 to 1. The flag comes before the section, so a row in
// "Wissels" such as "chk_wisrusthand" has to name V::Wissels first, and one in "Dec63" names
// V::Geen. With V::Geen a new value is saved without asking for one of the named kinds of
// follow-up. SchrijfAlsAnders picks WriteBool or WriteInteger by the kind recorded with the key
// and not by this control, so a check box can also edit a key that is stored as a number.
TInstBinding C(const char* tab, const char* naam, const char* tekst, const char* sleutel, V vlag = V::Geen,
               const char* sectie = I) {
  return {tab, B::Vink, naam, tekst, sectie, sleutel, 0, 1, 1, nullptr, E::Zelfde, vlag};
}
// Makes a spin box. Minimum, maximum and step are in the unit the user sees, not in that of the
// file: "spn_staarttijd" runs from 0 to 30 with E::Seconden, so the file holds 0 to 30000, and
// "spn_autouit" with 99 minutes gives 5940000. Change the unit of an existing row and every stored
// value gets another meaning. The optional arguments come in the order step, unit, flag, section,
// which differs from the order in L. A minimum of -1 or -60, as in "masoptijk" and "modelsnel",
// allows negative values.
TInstBinding N(const char* tab, const char* naam, const char* tekst, const char* sleutel, int min, int max,
               int stap = 1, E eenheid = E::Zelfde, V vlag = V::Geen, const char* sectie = I) {
  return {tab, B::Getal, naam, tekst, sectie, sleutel, min, max, stap, nullptr, eenheid, vlag};
}
// Makes a choice list from texts separated by "|". Unless the unit says otherwise the position is
// stored, counted from 0, so the order of the texts is part of the file format: insert one in the
// middle and stored choices shift. With E::Positie1 the file holds one more, so "Start minimum
// snelheid" at position 1 is stored as 2. With E::LijstGetal the number in the text is stored, so
// there the order is free. An empty text marks a list filled by code, such as the ports. The
// optional arguments run flag, section, unit.
TInstBinding L(const char* tab, const char* naam, const char* tekst, const char* sleutel, const char* items,
               V vlag = V::Geen, const char* sectie = I, E eenheid = E::Zelfde) {
  return {tab, B::Keuze, naam, tekst, sectie, sleutel, 0, 0, 1, items, eenheid, vlag};
}
// Makes a text field. Its text is saved as it stands by SchrijfTekstAlsAnders, without range, unit
// or trimming, and an emptied field is stored as an empty text. The key must be bound to a string
// variable; with another type that method returns false and the field is not saved. There is no
// argument for a flag, so a row that needs one must set it in another way. The section is the only
// optional argument here, which is why "config1" can name "SOM" directly after its key.
TInstBinding T(const char* tab, const char* naam, const char* tekst, const char* sleutel, const char* sectie = I) {
  return {tab, B::Tekst, naam, tekst, sectie, sleutel};
}
// A control with its own rules (a key that is shown and saved by own code, or none).
TInstBinding Eigen(TInstBinding b) {
  // Keeps section and key, but makes SlaTabelOp pass the row over. Such a key is saved by
  // SlaEigenOp, so a row wrapped in this needs code there as well or its changes are lost at OK.
  // The flag in the row is not what counts then: SlaEigenOp passes its own. "spn_dec63stop" has
  // V::Geen here, yet a change from 0 to another value sets DatabaseHerladen. The parameter is a
  // copy, so the helper can wrap the result of G, C, N, L or T within the list.
  b.Eigen = true;
  return b;
}
// Drops section and key, so the key text in such a row serves the reader only. It is meant for a
// control that shares its key with another: "chk_stiltijd" and "spn_stiltijd" both name
// "stiltijd", and only the number may write it, since otherwise the tick would store 0 or 1 over
// the seconds. The same holds for "tcppoortinfo" and "leerremmen". The rows of the speed
// measurement are made this way too; SlaEigenOp compares them with the values shown and writes
// their keys itself.
TInstBinding Zonder(TInstBinding b) {
  b.Sectie = nullptr;
  b.Sleutel = nullptr;
  b.Eigen = true;
  return b;
}

}  // namespace

// The list is built at the first call and shared by all later ones, so rows are constant and
// references to them stay valid. The names of the controls are used as text in Keuze, Vink, Getal
// and Tekst, so the compiler does not notice when a renamed row and its users disagree. In a
// caption "&" marks the shortcut letter and "&&" shows a real ampersand. Accented letters are
// written as single ANSI bytes (\xe9, \xeb), because the texts are converted from ANSI for
// display.
const std::vector<TInstBinding>& InstBindingen() {
  static const std::vector<TInstBinding> rijen = {
      // ---- Algemeen-1 ----
      G("tab_divers1", "GroupBox1", "Communicatie volgens"),
      Eigen(L("tab_divers1", "cmb_commport1", "&Poortnummer", "commport", "", V::Communicatie)),
      L("tab_divers1", "cmb_baudrate1", "B&audrate", "baudrate", "1200|2400|4800|9600|19200|38400|57600|115200",
        V::Communicatie, I, E::LijstGetal),
      Eigen(L("tab_divers1", "cmb_digsys", "&Digitaal systeem", "digsys", "", V::Communicatie)),
      Eigen(C("tab_divers1", "chk_hccmwisprot", "Toe&voegen van HCCM wisselprotocol", "hccmwisprot", V::Communicatie)),
      Eigen(L("tab_divers1", "cmb_commport2", "Poo&rtnummer", "commport2", "", V::Communicatie)),
      Eigen(L("tab_divers1", "cmb_baudrate2", "Baudrate", "baudrate2", "9600|19200", V::Communicatie, I, E::LijstGetal)),
      G("tab_divers1", "grb_diversinstel", "Algemene instellingen"),
      C("tab_divers1", "chk_ontkoppel", "&Ontkoppelrail blijft geselecteerd", "ontkoppel"),
      C("tab_divers1", "chk_beginstop", "&Start met handmatige stop bij loc", "beginstop"),
      C("tab_divers1", "chk_stopmeteen", "&In stopsectie meteen stoppen", "stopmeteen"),
      C("tab_divers1", "chk_blok1lok", "Dubbelklik blok: &1 rijwindow tonen", "blok1lok"),
      C("tab_divers1", "chk_nulnood", "&Na noodstop langzaam optrekken", "nulnood"),
      C("tab_divers1", "chk_crashprot", "&Crashprotectie actief", "crashprot"),
      C("tab_divers1", "chk_initlocopn", "&Loc's initialiseren na noodstop", "initlocopn"),
      C("tab_divers1", "chk_toonklok", "Toon &klok", "toonklok"),
      Eigen(C("tab_divers1", "chk_testautom", "&Bij testen genereer bezetmeldingen", "testautom")),
      C("tab_divers1", "chk_blklngoke", "Blokk&euze: eerst op juiste lengte", "blklngoke"),
      C("tab_divers1", "chk_doorcmloc", "Doorrijden C&M houdt rekening met afremmen locomotief", "doorcmloc"),
      C("tab_divers1", "chk_tractiehide", "Bij koppeling tractie verberg de knecht automatisc&h", "tractiehide"),
      C("tab_divers1", "chk_lengteincloc", "Lengte rijwindow: inclusief locomotief && dubbeltractie alleen baas",
        "lengteincloc", V::Rijwindows),
      C("tab_divers1", "chk_AutHndBlkKnp", "Blok knippert: automatisch -> handmatig / wacht in blok", "authndblkknp"),
      C("tab_divers1", "chk_optlngmrblk", "Keuze optimale lengte: minste ve&rlies ruimte (meerdere blokken)",
        "optlngmrblk"),
      C("tab_divers1", "chk_uitgebreid", "Uitgebreide mogelijkheden", "uitgebreid"),
      C("tab_divers1", "chk_crashprotio", "Beperk IO naar schijf", "crashprotio"),
      C("tab_divers1", "chk_welgeenlengte", "Overgang wel/geen controle bloklengte: vrijgave op laatste punt",
        "welgeenlengte"),
      C("tab_divers1", "chk_naasteerste", "Nieu&w rijwindow: positie naast eerste", "naasteerste"),
      C("tab_divers1", "chk_compact", "Opslaan compact rijwindow", "compact"),
      C("tab_divers1", "chk_naardeftab", "Ophef foutstatus: default tab", "naardeftab"),
      C("tab_divers1", "chk_initlocopnfunc", "Ook loc functies initialiseren", "initlocopnfunc"),
      C("tab_divers1", "chk_oplosclaim", "Oplossen vastlopen na claim", "oplosclaim"),
      C("tab_divers1", "chk_adresuniek", "Actieve adressen &uniek", "adresuniek"),
      // ---- Algemeen-2 ----
      G("tab_divers2", "grb_alg", "Algemene zaken"),
      Zonder(C("tab_divers2", "chk_stiltijd", "&Meld ten onrechte stilstaande locs na", "stiltijd")),
      N("tab_divers2", "spn_stiltijd", "s&ec", "stiltijd", 0, 999),
      N("tab_divers2", "spn_staarttijd", "St&aartblokkade blokken", "staarttijd", 0, 30, 1, E::Seconden),
      N("tab_divers2", "spn_maxtrein", "&Hoeveel treinen mogen tegelijkertijd rijden", "maxtrein", 0, 999),
      N("tab_divers2", "spn_bztvertraag", "Minimale &tijd tussen 1e en 3e bezetmelding", "bztvertraag", 0, 30, 1,
        E::SecBestand),
      N("tab_divers2", "spn_maxrijwin", "Ma&ximum aantal rijwindows", "maxrijwin", 0, 30),
      N("tab_divers2", "spn_vertraagbzt", "&Vertraging bezetmelding vrijgeven", "vertraagbzt", 0, 9999, 50),
      Eigen(N("tab_divers2", "spn_testtijd", "&Interval generatie bezetmelding bij testen", "testtijd", 0, 9999, 50)),
      N("tab_divers2", "spn_telextime", "Tijd bekrachtiging telexkoppeling op F&0", "telextime", 0, 99),
      N("tab_divers2", "spn_autouit", "&Centrale eenheid automatisch uit na", "autouit", 0, 99, 1, E::Minuten),
      N("tab_divers2", "spn_deftijd", "Se&lecteer default tabblad baanoverzicht na", "deftijd", 0, 99, 1, E::Seconden),
      C("tab_divers2", "chk_stilnood", "Tevens &noodstop", "stilnood"),
      N("tab_divers2", "spn_modelsnel", "Snelheid modeltijd (negatief is trager)", "modelsnel", -60, 60),
      Zonder(C("tab_divers2", "chk_tcppoortinfo", "Externe info beschikbaar via TCP/IP", "tcppoortinfo")),
      N("tab_divers2", "spn_tcppoortinfo", "Poort", "tcppoortinfo", 0, 65000),
      N("tab_divers2", "spn_wanneerlichtuit", "Licht locomotief uit in blok: vertraging in", "wanneerlichtuit", 0, 9999,
        250),
      G("tab_divers2", "GroupBox7", "Dynamisch blok"),
      N("tab_divers2", "spn_dynkeertijd", "&Wachttijd keren dynamisch blok", "dynkeertijd", 0, 5000, 250),
      L("tab_divers2", "cmb_dynsnelheid", "&Snelheid voor vrijmaken bezetmeldpunt", "dynsnelheid",
        "Minimum|5|10|15|20|25|30"),
      N("tab_divers2", "spn_dynextra", "Tijd doorrijden na vrijkomen bezetmelder", "dynextra", 0, 5000, 250),
      N("tab_divers2", "spn_dynstiltijd", "Stilstand na vrijmaken (sec)", "dynstiltijd", 0, 99),
      // ---- Algemeen-3 ----
      G("tab_divers3", "grb_opties", "Speciale opties"),
      Eigen(L("tab_divers3", "cmb_defaultfunc", "Default &functiedecoder", "defaultfunc", "")),
      L("tab_divers3", "cmb_baanoh", "&Bij baanonderhoud", "baanoh",
        "Alle windows afsluiten|Alleen baanoverzicht afsluiten|Geen windows sluiten"),
      Eigen(L("tab_divers3", "cmb_treintype", "&Rangeer treintype", "rangeer", "")),
      L("tab_divers3", "cmb_bztpntzicht", "Be&zetmeldpunt zichtbaar", "bztpntzicht",
        "Alleen begin van trein|Altijd; aktief obv. begin van trein|Altijd; aktief obv. bezetmelding|Alleen obv. "
        "bezetmelding",
        V::Kleuren),
      L("tab_divers3", "cmb_toonsec", "T&onen seconde rijwindow", "toonsec", "HH:MM:SS min|SS sec"),
      L("tab_divers3", "cmb_functijd", "Stappen &uitgebreide functies", "functijd",
        "Per 1 seconde (1,2,3...9,10)|Per 2 seconde (2,4,6...18,20)|Per 5 seconde (5,10,15...45,50)|Per 10 seconde "
        "(10,20,30...90,100)|Divers 1 (1,2,3,4,5,10,20,30,40,50)|Divers 2 (1,2,3,4,5,15,30,60,90,120)"),
      L("tab_divers3", "cmb_dagteller", "&Dagteller rijwindow", "dagteller",
        "Nulstellen na opbouw baanoverzicht|Nulstellen op een nieuwe datum|Niet automatisch op nulstellen"),
      L("tab_divers3", "cmb_stuuropslaan", "Opsl&aan stuurstandrijtuig in blok", "stuuropslaan",
        "Gelijk met treinlengte|Tijdens het verlaten van het blok"),
      L("tab_divers3", "cmb_statusbalk", "Toon in &statusbalk rijwindow", "statusbalk",
        "Blok (reserveringen)|Snelheid (hoe berekend)|Stilstand: blok / Rijden: snelheid"),
      G("tab_divers3", "grb_baan", "In baanoverzicht"),
      C("tab_divers3", "chk_toonnrs", "Toon sein- en &wisselnummers", "toonnrs", V::Weergave),
      C("tab_divers3", "chk_toononzicht", "Toon onzichtbare ite&ms", "toononzicht", V::Weergave),
      C("tab_divers3", "chk_toonloknr", "&Toon locomotiefnummer in bezet blok", "toonloknr", V::Kleuren),
      C("tab_divers3", "chk_tooninfo", "Toon &informatieve tekst", "tooninfo", V::Weergave),
      C("tab_divers3", "chk_toontabnrs", "Toon numm&ering op tabs", "toontabnrs", V::Weergave),
      C("tab_divers3", "chk_toonvolgorde", "&Volgorde in tekst altijd tonen", "toonvolgorde", V::Weergave),
      G("tab_divers3", "grb_blokken", "Onderhouden blokken"),
      C("tab_divers3", "chk_ohblk_virtueel", "&Virtuele punten obv gereden afstand of tijd", "ohblkvirtueel"),
      C("tab_divers3", "chk_virt_keren", "Virtuele afstand: rekening houden met keren", "virtkeren"),
      G("tab_divers3", "grb_stat", "Statistieken"),
      C("tab_divers3", "chk_statistiek", "Statistiek mogelijk&heid", "statistiek"),
      N("tab_divers3", "spn_stat_minkm", "Totalen dagstatistie&k tonen vanaf", "statminkm", 0, 999, 5, E::Zelfde,
        V::Statistiek),
      L("tab_divers3", "cmb_stat_peri", "Dagstatistiek tonen over periode", "statperi",
        "alle|laatste maand|3 maanden|6 maanden|laatste jaar|2 jaren", V::Statistiek),
      C("tab_divers3", "chk_stat_nietnul", "als er gee&n trein rijdt", "statnietnul"),
      C("tab_divers3", "chk_stat_nietnood", "tijdens noodstop", "statnietnood"),
      // ---- Seinen/Wissels ----
      G("tab_seinwis", "grb_sein", "Seinen"),
      N("tab_seinwis", "spn_seinextra", "E&xtra aantal blokken vooruit", "seinextra", 0, 5),
      N("tab_seinwis", "spn_seininterval", "&Default bekrachtigingstijd", "seininterval", 0, 1000, 50),
      C("tab_seinwis", "chk_initseinopn", "Initialiseer opnieuw na &noodstop", "initseinopn"),
      C("tab_seinwis", "chk_seinlater", "&Verlaat initialiseren", "seinlater"),
      C("tab_seinwis", "chk_seinrdverkrd", "Seinen op rood bij tegenspoor", "seinrdverkrd"),
      Eigen(L("tab_seinwis", "cmb_sein_mar", "Sein op &1 adres: rechtdoor is", "seinmar", "Onveilig|Veilig",
              V::Herladen)),
      C("tab_seinwis", "chk_seinvertrekbij0", "Vertrek bij 0 te zetten", "seinvertrekbij0", V::Wissels),
      G("tab_seinwis", "GroupBox10", "Wissels/Pijlen"),
      C("tab_seinwis", "chk_initwisopn", "Initialisatie &opnieuw na noodstop", "initwisopn"),
      N("tab_seinwis", "spn_wisinterval", "De&fault bekrachtigingstijd", "wisinterval", 0, 1000, 50),
      N("tab_seinwis", "spn_strvertraag", "Vertraging wisselstraat vrijg&even", "strvertraag", 0, 60, 1, E::Seconden),
      C("tab_seinwis", "chk_zetwis", "&Zet wissels altijd ", "zetwis", V::Wissels),
      C("tab_seinwis", "chk_savewis", "Op&slaan van wisselstanden", "savewis"),
      C("tab_seinwis", "chk_wissellater", "Ver&laat initialiseren", "wissellater", V::Wissels),
      C("tab_seinwis", "chk_wisheenweer", "Init: heen en &weer", "wisheenweer"),
      N("tab_seinwis", "spn_wisterugdef", "Ter&ug naar default stand", "terugdef", 0, 90, 5, E::Seconden, V::Wissels,
        "Wissels"),
      N("tab_seinwis", "spn_wisrusttijd", "&Minimale tijd tussen omzetten in ", "rusttijd", 0, 90, 5, E::Seconden,
        V::Wissels, "Wissels"),
      C("tab_seinwis", "chk_wisvrijna", "Wissels&traat vrijgeven na geheel gedetecteerde trein", "wisselsvrij",
        V::WisselstraatVrij),
      C("tab_seinwis", "chk_wisdetall", "&Alle treinen worden gedetecteerd", "wisdetall"),
      N("tab_seinwis", "spn_wisextracm", "Vrijgave o&bv treinlengte; extra", "wisextracm", 0, 99, 10),
      C("tab_seinwis", "chk_wisrusthand", "Ook na handmatig", "wisrusthand", V::Wissels, "Wissels"),
      C("tab_seinwis", "chk_blokextracm", "Geldt ook voor vrijgave blokken", "blokextracm"),
      C("tab_seinwis", "chk_wis2stap", "in &2 stappen", "wis2stap", V::Wissels),
      L("tab_seinwis", "cmb_pijlvrijgeven", "Pijlen vrijgeven", "pijlvrijgeven", "te lange trein|volgens wisselstraat"),
      G("tab_seinwis", "grb_seinalg", "Algemeen"),
      N("tab_seinwis", "spn_wiswachttyd", "&Rustperiode tussen opdrachten", "wiswachttyd", 0, 1000, 50),
      L("tab_seinwis", "cmb_initsw", "&Initialiseer wissels en seinen", "initsw",
        "Altijd na opbouw baanoverzicht|Eenmalig na laden database|Nooit|Altijd bij starten communicatie"),
      // ---- Snelheid/Bestemming ----
      G("tab_snelheid", "grb_snelheidmeting", "Snelheidsmeting"),
      Zonder(L("tab_snelheid", "cmb_bztm1", "Bezetmelding nr: &1", "snel-bztm1", "")),
      Zonder(L("tab_snelheid", "cmb_bztm2", "nr: &2", "snel-bztm2", "")),
      Zonder(N("tab_snelheid", "spn_lengte", "&Lengte van traject", "snel-lengte", 0, 9999, 10)),
      Zonder(N("tab_snelheid", "spn_snelneut", "&Neutraliseer keren na", "snel-neut", 0, 9999, 250)),
      Zonder(N("tab_snelheid", "spn_snelkeer", "&Verstuur keeropdracht na", "snel-keer", 0, 9999, 250)),
      Zonder(L("tab_snelheid", "cmb_snelmeting", "Mani&er van meten", "snel-meting",
               "Heen en weer|E\xe9n richting (vooruit)|E\xe9n richting (achteruit)|Gemiddelde vooruit/achteruit")),
      G("tab_snelheid", "grb_divers", "Algemeen"),
      N("tab_snelheid", "spn_schaal", "&Modelschaal 1 : ...", "snel-schaal", 1, 220),
      N("tab_snelheid", "spn_varminsnel", "Berekende stopplaats na ", "varminsnel", 0, 99, 1, E::Centimeter),
      G("tab_snelheid", "grb_bestemming", "Bestemming"),
      L("tab_snelheid", "cmb_dragdropwacht", "Bij &drag/drop bestemming", "dragdropwacht",
        "Ga door met automatisch rijden|Laat locomotief wachten in blok"),
      Eigen(L("tab_snelheid", "cmb_dvheauto", "&Automatische routezoeker", "auto",
              "Niet van toepassing|Na geven van bestemming|Alleen vanuit rijwindow", V::Geen, "AutoZoek")),
      Eigen(N("tab_snelheid", "spn_dvhemaxdiep", "Maximum aantal &blokken", "maxdiep", 0, 50, 1, E::Zelfde, V::Geen,
              "AutoZoek")),
      Eigen(N("tab_snelheid", "spn_dvhemaxtijd", "Ma&ximale zoektijd", "maxtijd", 0, 10, 1, E::Seconden, V::Geen,
              "AutoZoek")),
      Eigen(N("tab_snelheid", "spn_dvhemessage", "Interval rustpau&ze", "message", 10, 99, 5, E::Zelfde, V::Geen,
              "AutoZoek")),
      Eigen(L("tab_snelheid", "cmb_dvhegedrag", "&Rijgedrag tijdens route", "gedrag",
              "Default rijgedrag van blokken|Gedrag als 'vrije baan' blokken", V::Geen, "AutoZoek")),
      Eigen(C("tab_snelheid", "chk_dvheblkhand", "&Overslaan blok handmatige blokkade", "blkhand", V::Geen,
              "AutoZoek")),
      Eigen(C("tab_snelheid", "chk_dvheuitsluit", "&Uitsluiten: \"Toegang bij bestemming\" ", "uitsluit", V::Geen,
              "AutoZoek")),
      // ---- Remmen/Spooktrein/Massa ----
      G("tab_remmenspook", "grb_remleer", "Leer het remproces"),
      Zonder(C("tab_remmenspook", "chk_leerremmen", "&Zo laat mogelijk remmen naar minimum snelheid", "leerremmen")),
      N("tab_remmenspook", "spn_leerremmen", "M&aximale tijd voor rijden met minimum snelheid", "leerremmen", 0, 60, 1,
        E::Seconden),
      N("tab_remmenspook", "spn_leerreminit", "Ini&ti\xeble tijd om het remmen verlaat te starten", "leerreminit", 0,
        60, 1, E::Seconden),
      N("tab_remmenspook", "spn_leerremmin", "M&inimale tijd voor rijden met minimum snelheid", "leerremmin", 0, 60, 1,
        E::Seconden),
      C("tab_remmenspook", "chk_leerremricht", "Leren &remmen is afhankelijk van de rijrichting locomotief",
        "leerremricht"),
      C("tab_remmenspook", "chk_leerlengte", "G&ebruik bloklengte voor berekening initi\xeble tijd", "leerlengte"),
      G("tab_remmenspook", "GroupBox4", "Spooktrein melding"),
      C("tab_remmenspook", "chk_spookminder", "Alleen v&oor- en achterkant trein wordt gedetecteerd", "spookminder"),
      N("tab_remmenspook", "spn_spooktijd", "Minimaal vrije tijd bezetmelder/spoo&ktrein", "spooktijd", 1, 30, 1,
        E::Seconden),
      C("tab_remmenspook", "chk_spookvt", "&Spookmeldingen registreren", "spookvt", V::Spook),
      C("tab_remmenspook", "chk_spooklosbzt", "&Losse bezetmelders doen ook mee", "spooklosbzt"),
      N("tab_remmenspook", "spn_spookrust", "&Na opheffen noodstop wacht met spookcontrole", "spookrust", 1, 60, 1,
        E::Seconden),
      C("tab_remmenspook", "chk_spookuitg", "In gereser&veerde blokken ook spooktrein detectie", "spookuitg"),
      C("tab_remmenspook", "chk_spooknood", "Noodstop &uitvoeren bij spookmelding", "spooknood"),
      G("tab_remmenspook", "GroupBox5", "Massasimulatie bij niet netjes optrekken/stoppen"),
      N("tab_remmenspook", "spn_masoptijk", "Optrekken &geijkte snelheid (van 0 naar 50) in", "masoptijk", -1, 60, 1,
        E::Zelfde, V::Massa),
      N("tab_remmenspook", "spn_masoptstap", "Optrekken &decoderstappen (0 naar maximum) in", "masoptstap", -1, 60, 1,
        E::Zelfde, V::Massa),
      L("tab_remmenspook", "cmb_optrekactie", "&Begin snelheid", "optrekactie",
        "Normaal|Start minimum snelheid|Start gemiddelde snelheid|Start maximum snelheid", V::Geen, I, E::Positie1),
      N("tab_remmenspook", "spn_masafrijk", "Afre&mmen geijkte snelheid (van 50 naar 0) in", "masafrijk", -1, 60, 1,
        E::Zelfde, V::Massa),
      N("tab_remmenspook", "spn_masafrstap", "Afremmen de&coderstappen (maximum naar 0) in", "masafrstap", -1, 60, 1,
        E::Zelfde, V::Massa),
      // ---- Kleuren: the tab is built by its own code; the block width is a key ----
      L("tab_kleuren", "cmb_blokbreed", "&Blok breedte", "blokbreed", "Smal|Normaal|Breed|Extra breed", V::Kleuren),
      // ---- Parallel63/OM32/Plaatjes/Auto ----
      G("tab_parsompic", "GroupBox11", "Parallel63 instellingen"),
      N("tab_parsompic", "spn_dec63aant", "&Initialisatie methode", "Aantal", 1, 3, 1, E::Zelfde, V::Geen, "Dec63"),
      N("tab_parsompic", "spn_dec63wacht", "&Wachttijd na initialisatie", "Wacht", 0, 9999, 100, E::Zelfde, V::Geen,
        "Dec63"),
      C("tab_parsompic", "chk_dec63recht", "&LPT-poort bij Windows NT/2000/XP rechtstreeks aansturen", "Recht", V::Geen,
        "Dec63"),
      C("tab_parsompic", "chk_dec63extra", "&Extra signaal bij initialisatie", "Extra", V::Geen, "Dec63"),
      C("tab_parsompic", "chk_dec63serie", "&Altijd serie selecteren", "Serie", V::Geen, "Dec63"),
      Eigen(N("tab_parsompic", "spn_dec63stop", "Opsturen stop commando iedere", "Stop", 0, 99, 1, E::Seconden,
              V::Geen, "Dec63")),
      G("tab_parsompic", "GroupBox2", "OM32 Serial"),
      Eigen(L("tab_parsompic", "cmb_commport_som32", "&Poortnummer", "commport1", "", V::Communicatie, "SOM")),
      T("tab_parsompic", "fed_som32", "&Configbestand", "config1", "SOM"),
      G("tab_parsompic", "GroupBox3", "Afbeeldingen van locomotieven"),
      Zonder(C("tab_parsompic", "chk_pictdir", "Af&beeldingen van de locomotieven allemaal op dezelfde plaats", "pictdir")),
      Eigen(T("tab_parsompic", "det_pictdir", "Plaats afbeel&dingen", "pictdir")),
      G("tab_parsompic", "GroupBox6", "Combinatie treinen/auto"),
      N("tab_parsompic", "spn_wdq_poortnr", "Poortnummer", "poortnr", 0, 99999, 5, E::Zelfde, V::Geen, "wdq"),
      Eigen(L("tab_parsompic", "cmb_wdq_dat", "Auto database", "database", "", V::Geen, "wdq")),
      L("tab_parsompic", "cmb_wdq_comb", "Gecombineerd met", "comb", "N.v.t.|Op 1 Pc|Op andere Pc|Via server", V::Geen,
        "wdq"),
      T("tab_parsompic", "edt_wdq_ip", "IP-adres", "ip", "wdq"),
      // ---- Handmatige wisselstraten ----
      G("TabSheet1", "GroupBox8", "Handmatige wissesltraten"),
      N("TabSheet1", "spn_hwstr_maxtijd", "Maximale tijd voor vrijgave wisselstraat", "maxtijd", 0, 30, 1, E::Seconden,
        V::Geen, "hwstr"),
      T("TabSheet1", "fed_hwstr_gesel", "&Straat geselecteerd", "gesel", "hwstr"),
      T("TabSheet1", "fed_hwstr_bezet", "Straat nog bezet", "bezet", "hwstr"),
      T("TabSheet1", "fed_hwstr_vrij", "Straat vrijgegeven", "vrij", "hwstr"),
  };
  // Returned by reference, so walking through the rows copies nothing. The rows hold bare pointers
  // to string literals, which live as long as the program. A text built at run time must therefore
  // not be put in a row: the pointer would outlast it.
  return rijen;
}

}  // namespace u_f_inst
