/*
 * Writes the kind and id of a drag into a five-byte MIME payload, reads it back at the drop, and
 * maps diagram elements to drag kinds. LeesMime reads exactly what MaakMime writes, so field order
 * and widths must change in both together. ZoekElement compares each candidate's BronVan with the
 * kind in the drag, so it can only find kinds that BronVan returns.
 */
#include "u_sleep.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include "Sein.h"
#include "Wissels.h"

namespace u_sleep {

namespace {
// Highest kind LeesMime accepts; a kind numbered above Tractie is refused until this constant
// follows it.
constexpr uint8_t kLaatste = static_cast<uint8_t>(TSleepBron::Tractie);
}

std::unique_ptr<QMimeData> MaakMime(TSleep Sleep) {
  QByteArray inhoud;
  QDataStream s(&inhoud, QIODevice::WriteOnly);
  s << static_cast<quint8>(Sleep.Bron) << static_cast<qint32>(Sleep.Id);
  auto data = std::make_unique<QMimeData>();
  data->setData(kMimeType, inhoud);
  return data;
}

TSleep LeesMime(const QMimeData* Data) {
  if (!Data || !Data->hasFormat(kMimeType)) return {};
  const QByteArray inhoud = Data->data(kMimeType);
  // One byte for the kind plus four for the id; the stream adds no padding, so another length is
  // not this format.
  if (inhoud.size() != 5) return {};
  QDataStream s(inhoud);
  quint8 bron = 0;
  qint32 id = 0;
  s >> bron >> id;
  if (s.status() != QDataStream::Ok || bron == 0 || bron > kLaatste) return {};
  return {static_cast<TSleepBron>(bron), id};
}

TSleepBron BronVan(const Wissels::TWisselPre* Element) {
  if (!Element) return TSleepBron::Geen;
  switch (Element->GeefSoort()) {
    case Wissels::TElementSoort::Wissel: return TSleepBron::Wissel;
    case Wissels::TElementSoort::Schakelaar: return TSleepBron::Schakelaar;
    case Wissels::TElementSoort::Sein: return TSleepBron::Sein;
    case Wissels::TElementSoort::Ontkoppel: return TSleepBron::Ontkoppelaar;
    default: return TSleepBron::Geen;
  }
}

int ElementNummer(const Wissels::TWisselPre* Element) {
  if (auto* w = dynamic_cast<const Wissels::TWissel*>(Element)) return w->WisselNummer;
  if (auto* s = dynamic_cast<const Wissels::TSchakelaar*>(Element)) return s->SchakelNr;
  if (auto* o = dynamic_cast<const Wissels::TOntkoppel*>(Element)) return o->OntkoppelNummer;
  if (auto* s = dynamic_cast<const Wissels::TSein*>(Element)) return s->GeefUitgangNummer(1);
  return 0;
}

Wissels::TWisselPre* ZoekElement(TSleep Sleep, const std::vector<Wissels::TWisselPre*>& Elementen) {
  if (Sleep.Bron == TSleepBron::Geen) return nullptr;
  for (Wissels::TWisselPre* e : Elementen)
    if (e && e->Id == Sleep.Id && BronVan(e) == Sleep.Bron) return e;
  return nullptr;
}

}  // namespace u_sleep
