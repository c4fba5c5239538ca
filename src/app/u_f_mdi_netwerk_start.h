#pragma once
// What reaches the main window from the network while it is still busy:
// a driving mode the server chooses while communication starts (code 101),
// and info clients that connect or ask "stand" while a database loads. The
// window keeps both as properties of its own until the busy spell ends.
class QAction;

namespace u_f_mdi {

class Tf_mdi;

// Code 101, commands 1-4, while the start of communication still runs: the
// start ends in "Niet rijden", so the choice is kept for its end.
void OnthoudNetwerkRijden(Tf_mdi& Mdi, QAction* Item);
// The start of communication ended: a kept choice is set when the start
// succeeded, and forgotten either way.
void NetwerkRijdenNaStart(Tf_mdi& Mdi);

// An info client came or asked "stand" while a database loads.
void OnthoudInfoClient(Tf_mdi& Mdi, int Client);
// The load ended: each such client still connected gets the whole picture.
void StuurInfoNaLaden(Tf_mdi& Mdi);

}  // namespace u_f_mdi
