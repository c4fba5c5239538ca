#pragma once
// A large generated Selectrix database for the benchmarks: 500 blocks in a
// ring, each with its own detector, an exit to the next block and entry data
// from the previous one; 250 feedback modules of 8 inputs (2,000 occupancy
// points); 100 active locomotives.
#include <fstream>
#include <string>

namespace grotebaan {

constexpr int kBlokken = 500;
constexpr int kModules = 250;   // 8 inputs each: 2,000 points
constexpr int kLokken = 100;

inline void Schrijf(const std::string& pad, const std::string& inhoud) {
  std::ofstream uit(pad, std::ios::binary);
  uit << inhoud;
}

// Writes zord.dba (locomotives, modules) and Blok.dba (blocks, exits, entries).
inline void MaakDatabase(const std::string& map) {
  std::string zord;
  for (int i = 1; i <= kLokken; ++i)
    zord += "LOKO" + std::to_string(i) + "\tLok " + std::to_string(i) + "\t\t\t\t" + std::to_string(i) +
            "\t\t\tTRUE\t" + std::to_string(i % 50) + "\t\r\n";
  for (int m = 1; m <= kModules; ++m)
    zord += "BZTM" + std::to_string(m) + "\t" + std::to_string(m) + "\t1\tTRUE\t\tB\t\r\n";
  Schrijf(map + "zord.dba", zord);

  std::string blok;
  auto id = [](int i) { return std::to_string(1000 + (i % kBlokken)); };
  for (int i = 0; i < kBlokken; ++i) {
    // The block's own detector: module inputs are numbered from 11 (module 1).
    const int m = i / 2 + 1, ingang = (i % 2) * 4 + 1;
    const std::string punt = std::to_string(m * 10 + ingang);
    blok += "BLOK\t0\t\t\t" + id(i) + "\t\t\t\t\t\t\t" + std::to_string(i + 1) +
            std::string(25, '\t') + "Blok " + std::to_string(i + 1) + "\t" + punt +
            "\t\t\r\n";
  }
  for (int i = 0; i < kBlokken; ++i) {
    // An exit line names where the train goes, where it came from, and the block.
    blok += "BLRI\t" + id(i + 1) + "\t" + id(i + kBlokken - 1) + "\t" + id(i) + "\tFALSE\t0\t1\t\t\r\n";
    blok += "BLVN\t\t" + id(i + 1) + "\t" + id(i) + "\t\t\t\t\t\t\t" + std::to_string((i / 2 + 1) * 10 + 2) +
            "\t\t\t\r\n";
  }
  Schrijf(map + "Blok.dba", blok);
}

}  // namespace grotebaan
