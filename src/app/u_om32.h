#pragma once
// The configuration file of the OM32 Serial output modules, read into its
// lines. The file: line 1 exactly "OM32 Config" in double quotes, line 2 the
// column titles, then "module,output,value,rest" a line (module from 1).
#include <string>
#include <vector>

namespace u_om32 {

struct TRegel {
  int Module = 0;    // from 1
  int Uitgang = 0;   // 0: the module's own set-up, else 1..32
  int Waarde = 0;    // 0..255
  std::string Rest;  // the rest of the line after the third comma
};

struct TConfiguratie {
  std::vector<TRegel> Regels;
  // Lines left out (a module below 1, an output or value out of range),
  // each with the file and its line number.
  std::vector<std::string> Overgeslagen;
  // Why reading stopped early (a bad header, a field that is no number);
  // empty when the file was read to its end. Regels holds what came before.
  std::string Fout;
};

TConfiguratie LeesConfiguratie(const std::string& Inhoud, const std::string& Bestand);

}  // namespace u_om32
