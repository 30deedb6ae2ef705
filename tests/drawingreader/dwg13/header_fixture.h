// A DWG R2000 header section built value by value, for the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "bits_builder.h"

namespace dwg13test {

// Builds an R2000 header section value by value, in file order.  The
// values are those of a plain drawing; the test changes a few.
struct R2000Values {
  int treedepth = 3020;
  bool menuNull = false;
  int32_t createDay = 100, createMs = 1000;
  uint32_t flagWord = 0x1D;  // lineweight index 29, lineweight display on
  int dimazin = 0;
  double dimaltrnd = 0.0;
  uint64_t handseed = 0x1234;
};

inline std::vector<uint8_t> R2000Section(const R2000Values& v) {
  BitWriter w;
  for (int i = 0; i < 4; ++i) w.BD(0.0);
  for (int i = 0; i < 4; ++i) w.T("");
  w.BL(24);
  w.BL(0);
  w.H(5, 0);  // current viewport entity header
  for (int i = 0; i < 20; ++i) w.Bit(i == 0 ? 1 : 0);  // DIMASO set
  w.BS(1);            // PROXYGRAPHICS
  w.BS(v.treedepth);  // TREEDEPTH
  for (int i = 0; i < 25; ++i) w.BS(i == 0 ? 2 : i == 1 ? 4 : 0);  // LUNITS 2, LUPREC 4
  for (int i = 0; i < 21; ++i) w.BD(i == 1 ? 2.5 : 0.0);         // TEXTSIZE 2.5
  if (v.menuNull) {
    w.BS(-2);
  } else {
    w.T("acad");
  }
  w.BL(v.createDay);
  w.BL(v.createMs);
  w.BL(200);
  w.BL(2000);
  for (int i = 0; i < 4; ++i) w.BL(0);
  w.BS(256);  // CECOLOR as 11
  w.H(0, v.handseed);
  for (int i = 0; i < 5; ++i) w.H(5, 0x10 + i);
  w.P3(0, 0, 0);  // PINSBASE
  w.BD(0);
  w.P3(1, 2, 3);  // PEXTMIN
  w.P3(4, 5, 6);  // PEXTMAX
  for (int i = 0; i < 4; ++i) w.RD(0);
  w.BD(0);
  for (int i = 0; i < 3; ++i) w.P3(0, 0, 0);
  w.H(5, 0);
  w.H(5, 0);
  w.BS(0);
  w.H(5, 0);
  for (int i = 0; i < 6; ++i) w.P3(0, 0, 0);
  w.P3(7, 8, 9);     // INSBASE
  w.P3(-1, -2, -3);  // EXTMIN
  w.P3(10, 20, 30);  // EXTMAX
  w.RD(0);
  w.RD(0);
  w.RD(12);
  w.RD(9);
  w.BD(0);
  for (int i = 0; i < 3; ++i) w.P3(0, 0, 0);
  w.H(5, 0);
  w.H(5, 0);
  w.BS(0);
  w.H(5, 0);
  for (int i = 0; i < 6; ++i) w.P3(0, 0, 0);
  w.T("");
  w.T("");
  for (int i = 0; i < 9; ++i) w.BD(i == 1 ? 0.18 : 1.0);  // DIMASZ 0.18
  for (int i = 0; i < 6; ++i) w.Bit(0);
  w.BS(1);  // DIMTAD
  w.BS(0);
  w.BS(v.dimazin);
  for (int i = 0; i < 8; ++i) w.BD(0.5);
  w.BD(v.dimaltrnd);
  w.Bit(0);
  w.BS(2);  // DIMALTD
  for (int i = 0; i < 4; ++i) w.Bit(0);
  for (int i = 0; i < 14; ++i) w.BS(i == 11 ? 44 : 0);  // DIMDSEP 44
  w.Bit(0);
  w.Bit(0);
  for (int i = 0; i < 4; ++i) w.BS(0);
  w.Bit(0);
  w.BS(3);  // DIMFIT
  for (int i = 0; i < 5; ++i) w.H(5, 0);
  w.BS(-2);
  w.BS(-2);
  for (int i = 0; i < 13; ++i) w.H(3, 1 + i);  // control handles 1..13
  w.BS(1);
  w.BS(70);
  w.T("");
  w.T("");
  w.H(5, 0x1A);
  w.H(5, 0x19);
  w.H(5, 0x0E);
  w.BitsN(0, 2);  // the flag word in its RL form
  w.RL(v.flagWord);
  w.BS(4);  // INSUNITS
  w.BS(3);  // plot-style kind 3: a handle follows
  w.H(5, 0x77);
  w.T("{FINGER}");
  w.T("{VERSION}");
  w.H(5, 0x1B);
  w.H(5, 0x1F);
  w.H(5, 0x15);
  w.H(5, 0x14);
  w.H(5, 0x16);
  std::vector<uint8_t> s(16, 0xCF);
  dwg13test::PutRL(s, 16, uint32_t(w.bytes().size()));
  s.insert(s.end(), w.bytes().begin(), w.bytes().end());
  return s;
}

}  // namespace dwg13test
