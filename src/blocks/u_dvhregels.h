#pragma once
// Which block may follow which in a fixed train route: the blocks offered
// for a row, the entry block of a row, the check of the whole sequence on
// saving, the check of a row's alternative blocks and the alternative
// direction blocks. The rules read the block graph through TBlokGraaf, so
// that they run without windows; TModelGraaf answers from the running
// model's blocks. Block ids; 0 is "none".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace u_varrdn {
class TBlok;
}

namespace u_dvhregels {

class TBlokGraaf {
 public:
  virtual ~TBlokGraaf() = default;
  virtual bool IsBlok(int32_t Id) const = 0;
  // The block number (0 when the id is no block).
  virtual int Nummer(int32_t Id) const = 0;
  // The blocks reachable from Blok by one route usable after entering Blok
  // from Vorig (0: every route); with a reference block only routes of the
  // kind of the route to it.
  virtual std::vector<int32_t> VolgendeBlokken(int32_t Blok, int32_t Vorig, int32_t Referentie) const = 0;
  // The numbers of the blocks from which Blok can be entered so that a route
  // of the kind of the route from Van to Naar leads on to Naar.
  virtual std::vector<int> HerkomstenNaar(int32_t Blok, int32_t Van, int32_t Naar) const = 0;
};

// The running model's blocks, looked up by id through Zoek.
class TModelGraaf : public TBlokGraaf {
 public:
  explicit TModelGraaf(std::function<u_varrdn::TBlok*(int32_t)> Zoek) : zoek_(std::move(Zoek)) {}
  bool IsBlok(int32_t Id) const override;
  int Nummer(int32_t Id) const override;
  std::vector<int32_t> VolgendeBlokken(int32_t Blok, int32_t Vorig, int32_t Referentie) const override;
  std::vector<int> HerkomstenNaar(int32_t Blok, int32_t Van, int32_t Naar) const override;

 private:
  std::function<u_varrdn::TBlok*(int32_t)> zoek_;
};

// A row as the rules need it.
struct TRij {
  int32_t Blok = 0;
  std::vector<int32_t> Alternatieven;
  uint8_t Stopgedrag = 0;
  std::string Vertrek;      // the departure condition
  std::string Schakelacties;
};

struct TRoute {
  int32_t Richtingsblok = 0;
  uint8_t Eindactie = 0;  // 2: the route repeats
  std::vector<TRij> Rijen;
};

// The stop behaviours after which the train stands in the block.
bool IsStoppend(uint8_t Stopgedrag);

// A candidate and the block from which it is entered.
struct TKandidaat {
  int32_t Blok = 0;
  int32_t Vanuit = 0;
};

// The candidates of block C entered from P. With Ketens a single successor
// that is not the target is followed on, up to a block with several exits,
// the target, or a block already on the chain.
std::vector<TKandidaat> Kandidaten(const TBlokGraaf& Graaf, int32_t C, int32_t P, bool Ketens, int32_t Referentie,
                                   int32_t Doel);

// What a row's dialog offers: C and P for row Regel (from 1), the block
// choice (numbers) and, for rows after the first, the alternatives offer.
struct TAanbod {
  bool Gevolgd = true;  // false: the rows above cannot be followed
  std::vector<int> Blokken;
  std::vector<TKandidaat> Alternatieven;
};
TAanbod AanbodVoorRegel(const TBlokGraaf& Graaf, const TRoute& Route, int Regel);

// The block from which row Regel-1's block is entered along the route (the
// P of row Regel's offers); nullopt for row 1 and when the rows above
// cannot be followed.
std::optional<int32_t> Inrijblok(const TBlokGraaf& Graaf, const TRoute& Route, int Regel);

// The outcome of the sequence check: the failing row (0: the route as a
// whole or none), the message (empty: it passed) and whether the message is
// shown with the help button.
struct TFout {
  int Regel = 0;
  std::string Melding;
  bool MetHelp = false;
  bool Goed() const { return Melding.empty(); }
};
TFout ControleerVolgorde(const TBlokGraaf& Graaf, const TRoute& Route);

// The check of row Regel's alternative blocks; empty when it passes.
std::string ControleerAlternatieven(const TBlokGraaf& Graaf, const TRoute& Route, int Regel);

// The other direction blocks from which the route may also start, as block
// numbers joined by ",".
std::string AlternatieveRichtingsblokken(const TBlokGraaf& Graaf, int32_t Richtingsblok, int32_t Eerste,
                                         int32_t Tweede);

// The last alternatives result with the blocks it was made for; asks the
// graph again only when one of them changed.
class TAlternatievenCache {
 public:
  std::string Geef(const TBlokGraaf& Graaf, const TRoute& Route);
  void Wis() { geldig_ = false; }

 private:
  bool geldig_ = false;
  int32_t eerste_ = -1, tweede_ = -1, richting_ = -1;
  std::string tekst_;
};

// Block ids of a comma list; items that are no number are left out.
std::vector<int32_t> IdsVan(const std::string& Lijst);

}  // namespace u_dvhregels
