#include "u_sleep.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace u_sleep {

namespace {
constexpr uint8_t kLaatste = static_cast<uint8_t>(TSleepBron::HandPunt);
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
  if (inhoud.size() != 5) return {};
  QDataStream s(inhoud);
  quint8 bron = 0;
  qint32 id = 0;
  s >> bron >> id;
  if (s.status() != QDataStream::Ok || bron == 0 || bron > kLaatste) return {};
  return {static_cast<TSleepBron>(bron), id};
}

}  // namespace u_sleep
