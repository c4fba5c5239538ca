/*
 * Plays a command station that speaks a text protocol over TCP on the local machine, to one client
 * at a time. Incoming bytes go to Lees, which cuts them into commands, records each one and hands
 * it to Verwerk; that reads or changes the tables of locs, switches and feedback modules and
 * replies through Antwoord. Changes to an object in Gevolgd also go out as events. A test can
 * script silence, postponed lists, error codes and cut-off replies. Sockets are served from Qt
 * signals, so the thread's event loop must run.
 */
#include "nepecos.h"

#include <QHostAddress>
#include <algorithm>
#include <cstdio>

namespace stationtest {

namespace {

// The groups of a command's arguments: "key[value]" or a bare word, split
// at commas outside brackets and quotes.
std::vector<std::pair<std::string, std::string>> NepEcosGroepen(const std::string& args) {
  // One pass with two flags, inside brackets and inside quotes. From addr[3], name["a""b"] come
  // the pairs (addr, 3) and (name, a"b).
  std::vector<std::pair<std::string, std::string>> groepen;
  std::string sleutel, waarde;
  bool inWaarde = false, inQuote = false, heeftWaarde = false;
  auto klaar = [&] {
    auto trim = [](std::string s) {
      while (!s.empty() && s.front() == ' ') s.erase(0, 1);
      while (!s.empty() && s.back() == ' ') s.pop_back();
      return s;
    };
    sleutel = trim(sleutel);
    // An empty piece between commas is dropped, so empty arguments give no groups. A bracketed
    // value without a key is kept with an empty key. Only keys are trimmed, not values.
    if (!sleutel.empty() || heeftWaarde) groepen.emplace_back(sleutel, waarde);
    sleutel.clear();
    waarde.clear();
    heeftWaarde = false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const char c = args[i];
    if (inWaarde) {
      if (inQuote) {
        // A doubled quote stands for one quote and must be tested before the closing quote, or the
        // value would end halfway.
        if (c == '"' && i + 1 < args.size() && args[i + 1] == '"') {
          waarde += '"';
          ++i;
        } else if (c == '"') {
          inQuote = false;
        } else {
          waarde += c;
        }
      } else if (c == '"') {
        inQuote = true;
      } else if (c == ']') {
        inWaarde = false;
      } else {
        waarde += c;
      }
    } else if (c == '[') {
      inWaarde = true;
      heeftWaarde = true;
    } else if (c == ',') {
      // Commas inside brackets never get here, so func[3,1] stays one group with the value 3,1.
      klaar();
    } else {
      sleutel += c;
    }
  }
  // The last group has no comma behind it to close it.
  klaar();
  return groepen;
}

// The reverse of what NepEcosGroepen does with doubled quotes: a"b becomes a""b.
std::string NepEcosVerdubbel(const std::string& s) {
  std::string r;
  for (char c : s) {
    r += c;
    if (c == '"') r += '"';
  }
  return r;
}

std::string NepEcosHex(uint16_t w) {
  // Room enough: 0x, at most four digits and the closing null make seven bytes. 255 gives 0xff,
  // without leading zeros.
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%x", w);
  return buf;
}

}  // namespace

TNepEcos::TNepEcos() {
  // Port 0 lets the system choose a free port; poort_ keeps the number.
  server_.listen(QHostAddress::LocalHost, 0);
  poort_ = server_.serverPort();
  QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { NieuweVerbinding(); });
}

TNepEcos::~TNepEcos() {
  if (client_) {
    // abort emits disconnected, and its handler would clear client_ before the delete below.
    QObject::disconnect(client_, nullptr, nullptr, nullptr);
    client_->abort();
    delete client_;
  }
}

void TNepEcos::VoegLocToe(uint16_t id, const std::string& naam, int adres, const std::string& protocol) {
  // An id that already exists keeps its other fields, such as step and direction.
  TLoc& l = Locs[id];
  l.Naam = naam;
  l.Adres = adres;
  l.Protocol = protocol;
  // Keeps the next id handed out by create above those added here: after id 1000 it is at least
  // 1001.
  VolgendeLocId = std::max<uint16_t>(VolgendeLocId, static_cast<uint16_t>(id + 1));
}

void TNepEcos::VoegWisselToe(uint16_t id, int adres, const std::string& adresExt) {
  TWis& w = Wissels[id];
  w.Adres = adres;
  w.AdresExt = adresExt;
}

// A repeated id is not merged; ZetMelder then sets each entry that has it.
void TNepEcos::VoegMelderToe(uint16_t id, uint16_t stand) { Melders.emplace_back(id, stand); }

int TNepEcos::Aantal(const std::string& begin) const {
  return static_cast<int>(std::count_if(Opdrachten.begin(), Opdrachten.end(),
                                        [&](const std::string& o) { return o.compare(0, begin.size(), begin) == 0; }));
}

void TNepEcos::NieuweVerbinding() {
  while (QTcpSocket* s = server_.nextPendingConnection()) {
    // A new connection replaces the old one.
    if (client_) {
      QObject::disconnect(client_, nullptr, nullptr, nullptr);
      client_->abort();
      client_->deleteLater();
    }
    client_ = s;
    ++verbindingen_;
    // Half a command from the old connection must not be glued to the first one of the new, and
    // views have to be requested again.
    buffer_.clear();
    Gevolgd.clear();
    QObject::connect(s, &QTcpSocket::readyRead, s, [this] { Lees(); });
    QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
      // Only the current socket may clear client_.
      if (client_ == s) {
        client_ = nullptr;
        s->deleteLater();
      }
    });
  }
}

void TNepEcos::Stuur(const std::string& bytes) {
  if (!client_ || bytes.empty()) return;
  client_->write(bytes.data(), static_cast<qint64>(bytes.size()));
  // Pushes the bytes out now instead of at the next turn of the event loop.
  client_->flush();
}

void TNepEcos::Verbreek() {
  if (!client_) return;
  QTcpSocket* s = client_;
  client_ = nullptr;
  QObject::disconnect(s, nullptr, nullptr, nullptr);
  s->abort();
  // Deletion waits for the event loop, so this may be called while a signal of the socket is being
  // handled.
  s->deleteLater();
}

void TNepEcos::Event(uint16_t id, const std::vector<std::string>& regels) {
  std::string tekst = "<EVENT " + std::to_string(id) + ">\r\n";
  for (const std::string& r : regels) tekst += r + "\r\n";
  tekst += "<END 0 (OK)>\r\n";
  Stuur(tekst);
}

void TNepEcos::ZetMelder(uint16_t id, uint16_t stand) {
  // The state is stored even when nobody follows the module, so a later get still shows it.
  for (auto& m : Melders)
    if (m.first == id) m.second = stand;
  if (Gevolgd.count(id)) Event(id, {std::to_string(id) + " state[" + NepEcosHex(stand) + "]"});
}

void TNepEcos::RijdLoc(uint16_t id, int stap, int richting) {
  // Moves the loc from the station's side, so Controle is not consulted. An unknown id creates the
  // loc.
  TLoc& l = Locs[id];
  l.Stap = stap;
  l.Richting = richting;
  if (Gevolgd.count(id))
    Event(id, {std::to_string(id) + " speedstep[" + std::to_string(stap) + "]",
               std::to_string(id) + " dir[" + std::to_string(richting) + "]"});
}

void TNepEcos::Lees() {
  if (!client_) return;
  buffer_ += client_->readAll().toStdString();
  // A command ends at a ")" outside quotes; line ends between commands are
  // allowed.
  for (;;) {
    std::size_t begin = 0;
    while (begin < buffer_.size() && (buffer_[begin] == '\r' || buffer_[begin] == '\n' || buffer_[begin] == ' '))
      ++begin;
    // Counted afresh from the start of the command on each pass. A doubled quote flips the flag
    // twice and leaves it as it was, so a bracket in a quoted name does not end the command.
    bool inQuote = false;
    std::size_t eind = std::string::npos;
    for (std::size_t i = begin; i < buffer_.size(); ++i) {
      if (buffer_[i] == '"') inQuote = !inQuote;
      if (!inQuote && buffer_[i] == ')') {
        eind = i;
        break;
      }
    }
    if (eind == std::string::npos) {
      // The unfinished command stays in the buffer until more bytes come.
      buffer_.erase(0, begin);
      return;
    }
    const std::string opdracht = buffer_.substr(begin, eind - begin + 1);
    buffer_.erase(0, eind + 1);
    // Recorded before it is handled, so commands that are refused or left unanswered count as
    // well.
    Opdrachten.push_back(opdracht);
    Verwerk(opdracht);
  }
}

std::string TNepEcos::CodeTekst(int code) {
  switch (code) {
    case 0: return "OK";
    case 11: return "NERROR_UNKNOWNCMD";
    case 15: return "NERROR_UNKNOWNID";
    case 25: return "NERROR_NOCONTROL";
    default: return "NERROR";
  }
}

void TNepEcos::Antwoord(const std::string& opdracht, const std::vector<std::string>& regels, int code) {
  std::string tekst = "<REPLY " + opdracht + ">\r\n";
  for (const std::string& r : regels) tekst += r + "\r\n";
  tekst += "<END " + std::to_string(code) + " (" + CodeTekst(code) + ")>\r\n";
  // Works once: with 10, the reply to get(1) ends after "<REPLY get", and from then on Stil keeps
  // the unit quiet. With 0 nothing is sent at all; a negative value switches it off.
  if (AfbrekenNa >= 0) {
    tekst.resize(std::min<std::size_t>(tekst.size(), static_cast<std::size_t>(AfbrekenNa)));
    AfbrekenNa = -1;
    Stil = true;
  }
  Stuur(tekst);
}

void TNepEcos::StuurUitgesteld() {
  // The flag must be down first, or Verwerk would put the same commands back in the queue.
  LijstUitstellen = false;
  std::vector<std::string> lijst;
  lijst.swap(uitgesteld_);
  for (const std::string& o : lijst) Verwerk(o);
}

void TNepEcos::Verwerk(const std::string& opdracht) {
  if (Stil) return;
  // Only the loc list with arguments is postponed; 16 is the length of the compared text.
  if (LijstUitstellen && opdracht.compare(0, 16, "queryObjects(10,") == 0) {
    uitgesteld_.push_back(opdracht);
    return;
  }
  // The first entry whose beginning matches decides, and the command itself is not carried out.
  for (auto it = Codes.begin(); it != Codes.end(); ++it) {
    if (opdracht.compare(0, it->Begin.size(), it->Begin) != 0) continue;
    const int code = it->Code;
    // With Keer at 2 the entry answers twice and is then removed; at 0 it stays for good. The code
    // was copied above because erase destroys the entry.
    if (it->Keer > 0 && --it->Keer == 0) Codes.erase(it);
    Antwoord(opdracht, {}, code);
    return;
  }
  const std::size_t open = opdracht.find('(');
  const std::string werkwoord = opdracht.substr(0, open);
  // Drops the verb and both brackets: get(1, info) leaves "1, info", which splits into id 1 and
  // the argument info.
  const std::string binnen = opdracht.substr(open + 1, opdracht.size() - open - 2);
  const std::size_t komma = binnen.find(',');
  const std::string idTekst = binnen.substr(0, komma);
  const std::string args = komma == std::string::npos ? std::string() : binnen.substr(komma + 1);
  const int id = std::atoi(idTekst.c_str());
  const auto groepen = NepEcosGroepen(args);
  auto heeft = [&](const std::string& woord) {
    return std::any_of(groepen.begin(), groepen.end(), [&](const auto& g) { return g.first == woord; });
  };
  auto bekend = [&](int o) {
    if (o == 1 || o == 10 || o == 11 || o == 26) return true;
    if (Locs.count(static_cast<uint16_t>(o)) || Wissels.count(static_cast<uint16_t>(o))) return true;
    return std::any_of(Melders.begin(), Melders.end(), [&](const auto& m) { return m.first == o; });
  };
  const std::string s = std::to_string(id);
  std::vector<std::string> romp;

  if (werkwoord == "queryObjects") {
    if (id == 26) {
      for (const auto& m : Melders) romp.push_back(std::to_string(m.first));
    } else if (id == 11) {
      for (const auto& [wid, w] : Wissels)
        romp.push_back(std::to_string(wid) + " addr[" + std::to_string(w.Adres) + "] addrext[" + w.AdresExt + "]");
    } else if (id == 10) {
      for (const auto& [lid, l] : Locs)
        romp.push_back(std::to_string(lid) + " addr[" + std::to_string(l.Adres) + "] name[\"" +
                       NepEcosVerdubbel(l.Naam) + "\"] protocol[" + l.Protocol + "]");
    } else {
      Antwoord(opdracht, {}, 15);
      return;
    }
    Antwoord(opdracht, romp, 0);
  } else if (werkwoord == "get") {
    if (id == 1) {
      if (heeft("info"))
        for (const auto& [k, v] : Info) romp.push_back("1 " + k + "[" + v + "]");
      if (heeft("status")) romp.push_back(std::string("1 status[") + (Go ? "GO" : "STOP") + "]");
    } else if (Locs.count(static_cast<uint16_t>(id))) {
      // For a loc the reply holds step and direction, whatever arguments were given.
      const TLoc& l = Locs[static_cast<uint16_t>(id)];
      romp.push_back(s + " speedstep[" + std::to_string(l.Stap) + "]");
      romp.push_back(s + " dir[" + std::to_string(l.Richting) + "]");
    } else if (Wissels.count(static_cast<uint16_t>(id))) {
      romp.push_back(s + " state[" + std::to_string(Wissels[static_cast<uint16_t>(id)].Stand) + "]");
    } else {
      bool gevonden = false;
      for (const auto& m : Melders)
        if (m.first == id) {
          romp.push_back(s + " state[" + NepEcosHex(m.second) + "]");
          gevonden = true;
        }
      if (!gevonden) {
        Antwoord(opdracht, {}, 15);
        return;
      }
    }
    Antwoord(opdracht, romp, 0);
  } else if (werkwoord == "request" || werkwoord == "release") {
    if (!bekend(id)) {
      Antwoord(opdracht, {}, 15);
      return;
    }
    const bool aan = werkwoord == "request";
    if (heeft("view")) {
      if (aan)
        Gevolgd.insert(static_cast<uint16_t>(id));
      else
        Gevolgd.erase(static_cast<uint16_t>(id));
    }
    // Control exists for locs only. A locked loc refuses the request with code 25 and Controle
    // stays unchanged; a release is not held up by the lock.
    if (heeft("control") && Locs.count(static_cast<uint16_t>(id))) {
      TLoc& l = Locs[static_cast<uint16_t>(id)];
      if (aan && l.Vergrendeld) {
        Antwoord(opdracht, {}, 25);
        return;
      }
      l.Controle = aan;
    }
    Antwoord(opdracht, {}, 0);
  } else if (werkwoord == "set") {
    if (id == 1) {
      if (heeft("go")) Go = true;
      if (heeft("stop")) Go = false;
      Antwoord(opdracht, {}, 0);
      // The reply goes first and the event after it, even if the state did not change.
      if (Gevolgd.count(1)) Event(1, {std::string("1 status[") + (Go ? "GO" : "STOP") + "]"});
    } else if (id == 11) {
      for (const auto& [k, v] : groepen)
        if (k == "switch") Geschakeld.push_back(v);
      Antwoord(opdracht, {}, 0);
    } else if (Locs.count(static_cast<uint16_t>(id))) {
      TLoc& l = Locs[static_cast<uint16_t>(id)];
      // Control must have been requested before a loc can be set; otherwise none of the groups is
      // applied.
      if (!l.Controle) {
        Antwoord(opdracht, {}, 25);
        return;
      }
      for (const auto& [k, v] : groepen) {
        if (k == "speedstep") l.Stap = std::atoi(v.c_str());
        if (k == "dir") l.Richting = std::atoi(v.c_str());
        if (k == "func") {
          const std::size_t c = v.find(',');
          // The value 3,1 sets function 3 to 1; without a comma the group is ignored.
          if (c != std::string::npos) l.Functies[std::atoi(v.substr(0, c).c_str())] = std::atoi(v.substr(c + 1).c_str());
        }
        if (k == "name") l.Naam = v;
        if (k == "protocol") l.Protocol = v;
        if (k == "addr") l.Adres = std::atoi(v.c_str());
      }
      Antwoord(opdracht, {}, 0);
    } else if (Wissels.count(static_cast<uint16_t>(id))) {
      TWis& w = Wissels[static_cast<uint16_t>(id)];
      for (const auto& [k, v] : groepen)
        if (k == "state") w.Stand = std::atoi(v.c_str());
      Antwoord(opdracht, {}, 0);
      if (Gevolgd.count(static_cast<uint16_t>(id))) Event(static_cast<uint16_t>(id), {s + " state[" + std::to_string(w.Stand) + "]"});
    } else {
      Antwoord(opdracht, {}, 15);
    }
  } else if (werkwoord == "create" && id == 10) {
    TLoc l;
    for (const auto& [k, v] : groepen) {
      if (k == "name") l.Naam = v;
      if (k == "protocol") l.Protocol = v;
      if (k == "addr") l.Adres = std::atoi(v.c_str());
    }
    // The id is taken before the counter moves on, and the client learns it from the reply.
    const uint16_t nieuw = VolgendeLocId++;
    Locs[nieuw] = l;
    Antwoord(opdracht, {"10 id[" + std::to_string(nieuw) + "]"}, 0);
  } else if (werkwoord == "delete") {
    const auto it = Locs.find(static_cast<uint16_t>(id));
    if (it == Locs.end()) {
      Antwoord(opdracht, {}, 15);
      return;
    }
    // Deleting asks for control just as set does, and followers hear of it after the reply.
    if (!it->second.Controle) {
      Antwoord(opdracht, {}, 25);
      return;
    }
    Locs.erase(it);
    Antwoord(opdracht, {}, 0);
    if (Gevolgd.count(static_cast<uint16_t>(id))) Event(static_cast<uint16_t>(id), {s + " deleted"});
  } else {
    // Unknown verbs end here, and so does create for an id other than 10.
    Antwoord(opdracht, {}, 11);
  }
}

}  // namespace stationtest
