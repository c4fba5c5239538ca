// The switching queue in the cycle: order by priority and arrival, the sort
// texts, entries without a decoder, the shown length, and the pending route
// releases.
#include "test_dec_hulp.h"
#include "u_varrdn_blok.h"

using namespace dectest;
using u_varrdn::TWisselDec;

namespace {

// Decoders of a command station without a real port: every command is done
// once it is offered.
struct Rij {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  TWisselDec* d1 = nullptr;
  TWisselDec* d2 = nullptr;
  Rij() {
    u_varia::DigitaalSysteem = 13;
    u_varia::CommPort = 0;
    d1 = MaakDecoder(m, Record("WLC", 1), &com);
    d2 = MaakDecoder(m, Record("WLC", 2), &com);
  }
  std::vector<uint16_t> Nummers() const {
    std::vector<uint16_t> v;
    for (size_t i = 0; i < m.WisselOpdrachten.Aantal(); ++i) v.push_back(m.WisselOpdrachten[i].Nummer);
    return v;
  }
  std::vector<std::string> Teksten() const {
    std::vector<std::string> v;
    for (size_t i = 0; i < m.WisselOpdrachten.Aantal(); ++i) v.push_back(m.WisselOpdrachten.Tekst(i));
    return v;
  }
  // The output numbers in the order they were sent.
  std::vector<int> Verzonden() const {
    std::vector<int> v;
    for (const auto& o : com.oproepen)
      if (o.rfind("LNWissel(", 0) == 0) v.push_back(std::stoi(o.substr(9)));
    return v;
  }
  void Draai(int cycli, int ms = 10) {
    for (int i = 0; i < cycli; ++i) {
      m.VerwerkWisselOpdrachten();
      omg.Verder(static_cast<uint32_t>(ms));
    }
  }
};

TEST(WisselRij, OrderByPriorityThenArrival) {
  Rij r;
  Voeg(r.m, r.d1, 1, 0, 3);
  Voeg(r.m, r.d2, 2, 0, 1);
  Voeg(r.m, r.d1, 3, 0, 3);
  Voeg(r.m, r.d2, 4, 0, 0);
  r.m.VerwerkWisselOpdrachten();   // numbers, sorts and sends the head
  EXPECT_EQ(r.Teksten(), (std::vector<std::string>{"1/     1", "3/     0", "3/     2"}));
  r.Draai(200);
  EXPECT_EQ(r.Verzonden(), (std::vector<int>{4, 2, 1, 3}));
  EXPECT_TRUE(r.m.WisselOpdrachten.Leeg());
}

TEST(WisselRij, ClearingReservationsKeepsArrivalOrder) {
  Rij r;
  r.m.WisselsVrijMaken = true;
  Voeg(r.m, r.d1, 1, 0, 3);
  Voeg(r.m, r.d2, 2, 0, 1);
  Voeg(r.m, r.d1, 3, 0, 0);
  r.m.VerwerkWisselOpdrachten();
  EXPECT_EQ(r.Teksten(), (std::vector<std::string>{"0/     1", "0/     2"}));
  EXPECT_EQ(r.m.WisselOpdrachten[0].Prioriteit, 0);
  r.Draai(200);
  EXPECT_EQ(r.Verzonden(), (std::vector<int>{1, 2, 3}));
}

TEST(WisselRij, LaterArrivalsAreNumberedOnAndSortedIn) {
  Rij r;
  Voeg(r.m, r.d1, 1, 0, 3);
  Voeg(r.m, r.d1, 2, 0, 3);
  r.m.VerwerkWisselOpdrachten();   // the first is sent
  Voeg(r.m, r.d2, 3, 0, 3);
  Voeg(r.m, r.d2, 4, 0, 2);
  r.m.VerwerkWisselOpdrachten();
  EXPECT_EQ(r.Nummers(), (std::vector<uint16_t>{4, 2, 3}));
  EXPECT_EQ(r.Teksten(), (std::vector<std::string>{"2/     3", "3/     1", "3/     2"}));
  // Once the queue is empty the numbering starts again.
  r.Draai(200);
  EXPECT_EQ(r.m.OpdrachtVolgnummer, 0);
  Voeg(r.m, r.d1, 5, 0, 1);
  r.m.NummerOpdrachten();
  EXPECT_EQ(r.Teksten(), (std::vector<std::string>{"1/     0"}));
}

TEST(WisselRij, EntriesWithoutDecoderAreDropped) {
  Rij r;
  Voeg(r.m, nullptr, 1, 0, 0);
  Voeg(r.m, r.d1, 2, 0, 1);
  Voeg(r.m, nullptr, 3, 0, 2);
  r.Draai(100);
  EXPECT_EQ(r.Verzonden(), std::vector<int>{2});
  EXPECT_TRUE(r.m.WisselOpdrachten.Leeg());
}

TEST(WisselRij, LengthInTheStatusBar) {
  Rij r;
  Voeg(r.m, r.d1, 1, 0);
  Voeg(r.m, r.d1, 2, 0);
  Voeg(r.m, r.d1, 3, 0);
  Voeg(r.m, r.d1, 4, 0);
  r.m.VerwerkWisselOpdrachten();   // one is sent at once
  EXPECT_EQ(r.m.panelen[4], "Te verwerken: 3");
  EXPECT_EQ(r.m.TeVerwerkenAantal, 3);
  r.Draai(200);
  EXPECT_EQ(r.m.panelen[4], "");
  EXPECT_EQ(r.m.TeVerwerkenAantal, 0);
}

TEST(WisselRij, EmptyQueueEndsTheDueFullSend) {
  Rij r;
  EXPECT_TRUE(r.m.InitNaOpbouw);
  Voeg(r.m, r.d1, 1, 0, 0);
  Voeg(r.m, r.d1, 2, 0, 3, true);
  r.m.VerwerkWisselOpdrachten();
  EXPECT_TRUE(r.m.InitNaOpbouw);
  EXPECT_TRUE(r.m.EersteOpdrachtBezig);   // the head makes its decoder give up its turn
  r.Draai(200);
  EXPECT_FALSE(r.m.InitNaOpbouw);
  EXPECT_FALSE(r.m.InitNaLaden);
  EXPECT_FALSE(r.m.EersteOpdrachtBezig);
}

TEST(WisselRij, FreedWithTheModel) {
  // Queued commands, releases and decoders all go with the model (the
  // sanitizer build checks that nothing is left).
  DecoderOmgeving omg;
  auto* m = new OpnameModel;
  OpnameKoppeling com;
  u_varia::DigitaalSysteem = 13;
  TWisselDec* d = MaakDecoder(*m, Record("WLC", 1), &com);
  Voeg(*m, d, 1, 0);
  m->VrijgaveWisselstraten.push_back(new u_varrdn::TVrijgevenWisselstraat);
  m->ActieveDecoder = d;
  delete m;
  EXPECT_EQ(u_varrdn::f_mdi, nullptr);
}

// ---- Pending route releases ----

class TestVrijgave : public u_varrdn::TVrijgevenWisselstraat {
 public:
  explicit TestVrijgave(int* Vrij) : vrij_(Vrij) {}
  ~TestVrijgave() override { ++*vrij_; }
  bool Klaar = false;
  bool Controleer() override { return Klaar; }

 private:
  int* vrij_;
};

// Records which run records were asked to drop a claimed object; in place
// while it exists.
class OpnameLokDiensten : public u_varrdn::TLokDiensten {
 public:
  OpnameLokDiensten() { u_varrdn::ZetLokDiensten(this); }
  ~OpnameLokDiensten() override { u_varrdn::ZetLokDiensten(nullptr); }
  std::vector<std::pair<u_lok::TLokRij*, const void*>> verwijderd;
  void VerwijderGeclaimdObject(u_lok::TLokRij* Rij, const void* Object) override {
    verwijderd.emplace_back(Rij, Object);
  }
};

TEST(WisselstraatVrijgave, CompleteReleasesAreFreed) {
  // The count outlives the model, whose end frees the release still pending.
  int vrij = 0;
  DecoderOmgeving omg;
  OpnameModel m;
  auto* a = new TestVrijgave(&vrij);
  auto* b = new TestVrijgave(&vrij);
  auto* c = new TestVrijgave(&vrij);
  m.VrijgaveWisselstraten = {a, b, c};
  m.VerwerkWisselstraatVrijgaven();
  EXPECT_EQ(vrij, 0);
  a->Klaar = true;
  c->Klaar = true;
  m.VerwerkWisselstraatVrijgaven();
  EXPECT_EQ(vrij, 2);
  EXPECT_EQ(m.VrijgaveWisselstraten, std::vector<u_varrdn::TVrijgevenWisselstraat*>{b});
}

TEST(WisselstraatVrijgave, RemovedFromBlocksAndOtherRunRecords) {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameLokDiensten lok;
  int vrij = 0;
  auto* v = new TestVrijgave(&vrij);
  TestVrijgave ander(&vrij);
  u_varrdn::TBlok blok1, blok2, blok3;
  // The release is linked twice to one block, beside other items that stay.
  blok1.Gekoppeld = {{"254", v}, {"-1", &blok2}, {"2", v}, {"254", &ander}};
  blok2.Gekoppeld = {{"-1", v}};
  blok3.Gekoppeld = {{"5", &blok1}};
  int tokens[2];
  auto* rij1 = reinterpret_cast<u_lok::TLokRij*>(&tokens[0]);
  auto* rij2 = reinterpret_cast<u_lok::TLokRij*>(&tokens[1]);
  m.Blokken = {&blok1, nullptr, &blok2, &blok3};
  m.LokRijen = {rij1, rij2};
  m.VrijgaveWisselstraten = {v};
  const void* item = v;
  m.VerwijderVrijgaveWisselstraat(v, rij1);
  EXPECT_EQ(vrij, 1);
  EXPECT_TRUE(m.VrijgaveWisselstraten.empty());
  ASSERT_EQ(blok1.Gekoppeld.size(), 2u);
  EXPECT_TRUE(blok1.Gekoppeld[0].Item == u_varrdn::TGekoppeldItem(&blok2));
  EXPECT_TRUE(blok1.Gekoppeld[1].Item == u_varrdn::TGekoppeldItem(&ander));
  EXPECT_EQ(blok1.Gekoppeld[1].Tekst, "254");
  EXPECT_TRUE(blok2.Gekoppeld.empty());
  EXPECT_EQ(blok3.Gekoppeld.size(), 1u);
  EXPECT_EQ(lok.verwijderd, (std::vector<std::pair<u_lok::TLokRij*, const void*>>{{rij2, item}}));
  // Something that is not a pending release of the list is left alone.
  m.VerwijderVrijgaveWisselstraat(&ander, nullptr);
  m.VerwijderVrijgaveWisselstraat(nullptr, nullptr);
  EXPECT_EQ(vrij, 1);
  EXPECT_EQ(blok1.Gekoppeld.size(), 2u);
  EXPECT_EQ(lok.verwijderd.size(), 1u);
}

// ---- HCCM refresh ----

TEST(WisselRij, RefreshFlagsStayOnlyWithCards) {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  u_varia::DigitaalSysteem = 3;
  MaakDecoder(m, Record("IOK", 4), &com);
  m.VernieuwIoKaarten = true;
  m.VernieuwLatchKaarten = true;
  m.VernieuwWisseldecoders(true);
  EXPECT_TRUE(m.VernieuwIoKaarten);
  EXPECT_FALSE(m.VernieuwLatchKaarten);
  EXPECT_EQ(com.Alles(), "HCCMIOKaart(4,7,999,0)");
}

}  // namespace
