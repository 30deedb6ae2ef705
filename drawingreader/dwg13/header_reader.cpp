#include "drawingreader/dwg13/header_reader.h"

#include <cmath>
#include <string>
#include <vector>

#include "drawingreader/dwg13/bit_reader.h"
#include "drawingreader/dwg13/file_structure.h"
#include "drawingreader/model/common.h"
#include "drawingreader/model/header.h"
#include "drawingreader/model/lineweight.h"

namespace tolvex::dwg13 {

namespace {

constexpr int32_t kHeaderCorrupted = -435;
constexpr int32_t kTreedepthWarning = -436;
constexpr int32_t kInvalidMenu = -437;
constexpr int16_t kStandardTreedepth = 3020;

// The value readers of the header, over one bit stream.
class HeaderStream {
 public:
  HeaderStream(BitReader& r, HeaderReadContext& c) : r_(r), c_(c) {}

  template <typename T>
  void B(T& v) {
    v = static_cast<T>(r_.ReadBit());
  }
  void BS(int16_t& v) { v = r_.ReadBitShort(); }
  void BS(int32_t& v) { v = r_.ReadBitShort(); }
  template <typename T>
  void RC(T& v) {
    v = static_cast<T>(static_cast<int8_t>(r_.ReadRawChar()));
  }
  void BL(int32_t& v) { v = r_.ReadBitLong(); }
  void BD(double& v) { v = r_.ReadBitDouble(); }
  void RD(double& v) { v = r_.ReadRawDouble(); }
  void P3(double v[3]) { r_.Read3BitDouble(v); }
  void H(DwgHandle& h) { h = MakeHandle(r_.ReadHandle()); }
  void SkipH() { r_.SkipHandle(); }
  // A text copied into the drawing; null for a null text.
  const char* T() {
    int32_t len = r_.ReadTextLength();
    if (len < 0) return nullptr;
    if (r_.BitsLeft() < uint64_t(len) * 8) {
      r_.Fail();
      return nullptr;
    }
    buffer_.resize(size_t(len));
    r_.ReadTextBytes(buffer_.data(), len);
    // Texts end at their first NUL (the files often count one).
    size_t n = 0;
    while (n < buffer_.size() && buffer_[n] != 0) ++n;
    return c_.copyText ? c_.copyText(buffer_.data(), n) : nullptr;
  }
  BitReader& reader() { return r_; }

 private:
  BitReader& r_;
  HeaderReadContext& c_;
  std::vector<char> buffer_;
};

void Report(HeaderReadContext& c, int32_t code) {
  if (c.report) c.report(code);
}

// The part of both forms from $PINSBASE's neighbours down: the model-space
// block of values.
void ReadModelSpaceValues(HeaderStream& s, HeaderVariables& h) {
  s.P3(h.insbase);
  s.P3(h.extmin);
  s.P3(h.extmax);
  s.RD(h.limmin[0]);
  s.RD(h.limmin[1]);
  s.RD(h.limmax[0]);
  s.RD(h.limmax[1]);
  s.BD(h.elevation);
  s.P3(h.ucsorg);
  s.P3(h.ucsxdir);
  s.P3(h.ucsydir);
}

void ReadDoubles21(HeaderStream& s, HeaderVariables& h) {
  double unnamed = 0.0;
  s.BD(h.ltscale);
  s.BD(h.textsize);
  s.BD(h.tracewid);
  s.BD(h.sketchinc);
  s.BD(h.filletrad);
  s.BD(h.thickness);
  s.BD(h.angbase);
  s.BD(h.pdsize);
  s.BD(h.plinewid);
  s.BD(h.userr1);
  s.BD(h.userr2);
  s.BD(h.userr3);
  s.BD(h.userr4);
  s.BD(h.userr5);
  s.BD(h.chamfera);
  s.BD(h.chamferb);
  s.BD(h.chamferc);
  s.BD(h.chamferd);
  s.BD(unnamed);
  s.BD(h.cmlscale);
  s.BD(h.celtscale);
}

// True when the menu name is missing (a null text).
bool ReadMenu(HeaderStream& s, HeaderVariables& h) {
  const char* menu = s.T();
  if (menu) h.menu = menu;
  return !menu && !s.reader().failed();
}

void ReadCurrentHandles(HeaderStream& s, HeaderVariables& h) {
  s.H(h.handseed);
  s.H(h.clayer);
  s.H(h.textstyle);
  s.H(h.celtype);
  s.H(h.dimstyle);
  s.H(h.cmlstyle);
}

void ReadControlHandles(HeaderStream& s, HeaderVariables& h) {
  s.H(h.blockTableHandle);
  s.H(h.layerTableHandle);
  s.H(h.styleTableHandle);
  s.H(h.linetypeTableHandle);
  s.H(h.viewTableHandle);
  s.H(h.ucsTableHandle);
  s.H(h.vportTableHandle);
  s.H(h.appidTableHandle);
  s.H(h.dimstyleTableHandle);
  s.H(h.vpEntityHeaderTableHandle);
  s.H(h.groupDictionaryHandle);
  s.H(h.mlineStyleDictionaryHandle);
  s.H(h.namedObjectsHandle);
}

void ReadSpaceHandles(HeaderStream& s, HeaderVariables& h) {
  s.H(h.paperSpaceBlockHandle);
  s.H(h.modelSpaceBlockHandle);
  s.H(h.bylayerLinetypeHandle);
  s.H(h.byblockLinetypeHandle);
  s.H(h.continuousLinetypeHandle);
}

// Loads the section; false when it starts at or beyond the end of the file.
bool LoadHeaderSection(ByteSource& file, std::vector<uint8_t>& bytes, HeaderReadContext& c) {
  SectionLocator loc;
  if (!ReadSectionLocator(file, kHeaderSection, &loc)) return false;
  bool truncated = false;
  if (!LoadSection(file, loc, bytes, &truncated)) return false;
  if (truncated) Report(c, kHeaderCorrupted);
  return true;
}

}  // namespace

int32_t R2000DateFraction(int32_t milliseconds) {
  const double v = std::trunc(double(milliseconds) * 11.574074);
  if (!(v < 2147483647.0)) return INT32_MAX;
  if (!(v > -2147483648.0)) return INT32_MIN;
  return int32_t(v);
}

void ParseR13Header(const uint8_t* data, size_t size, HeaderVariables& h,
                    HeaderReadContext& c) {
  if (size <= 20) return;
  BitReader r(data + 20, size - 20);
  HeaderStream s(r, c);
  int16_t unnamedShort = 0;
  int8_t unnamedFlag = 0;

  for (double& d : h.r13Doubles) s.BD(d);
  for (const char*& t : h.r13Texts) {
    const char* v = s.T();
    if (v) t = v;
  }
  for (int32_t& l : h.r13Longs) s.BL(l);
  s.BS(unnamedShort);
  s.SkipH();  // the current viewport entity header

  s.B(h.dimaso);
  s.B(h.dimsho);
  s.B(unnamedFlag);
  s.B(h.plinegen);
  s.B(h.orthomode);
  s.B(h.regenmode);
  s.B(h.fillmode);
  s.B(h.qtextmode);
  s.B(h.psltscale);
  s.B(h.limcheck);
  s.B(h.blipmode);
  s.B(h.handling);
  s.B(h.skpoly);
  s.B(h.angdir);
  s.B(h.splframe);
  s.B(h.attreq);
  s.B(h.attdia);
  s.B(h.mirrtext);
  s.B(h.worldview);
  s.B(unnamedFlag);
  s.B(h.tilemode);
  s.B(h.plimcheck);
  s.B(h.visretain);
  s.B(h.delobj);
  s.B(h.dispsilh);
  s.B(unnamedFlag);

  s.BS(h.proxygraphics);
  s.BS(h.dragmode);
  s.BS(h.treedepth);

  s.BS(h.lunits);
  s.BS(h.luprec);
  s.BS(h.aunits);
  s.BS(h.auprec);
  s.BS(h.osmode);
  s.BS(h.attmode);
  s.BS(h.coords);
  s.BS(h.pdmode);
  s.BS(h.pickstyle);
  s.BS(h.useri1);
  s.BS(h.useri2);
  s.BS(h.useri3);
  s.BS(h.useri4);
  s.BS(h.useri5);
  s.BS(h.splinesegs);
  s.BS(h.surfu);
  s.BS(h.surfv);
  s.BS(h.surftype);
  s.BS(h.surftab1);
  s.BS(h.surftab2);
  s.BS(h.splinetype);
  s.BS(h.shadedge);
  s.BS(h.shadedif);
  s.BS(h.unitmode);
  s.BS(h.maxactvp);
  s.BS(unnamedShort);
  s.BS(h.cmljust);
  s.BS(unnamedShort);

  ReadDoubles21(s, h);
  const bool menuMissing = ReadMenu(s, h);

  s.BL(h.tdcreateDay);
  s.BL(h.tdcreateMs);
  s.BL(h.tdupdateDay);
  s.BL(h.tdupdateMs);
  s.BL(h.tdindwgDays);
  s.BL(h.tdindwgMs);
  s.BL(h.tdusrtimerDays);
  s.BL(h.tdusrtimerMs);
  s.BS(h.cecolor);
  ReadCurrentHandles(s, h);

  s.P3(h.pinsbase);
  s.P3(h.pextmin);
  s.P3(h.pextmax);
  s.RD(h.plimmin[0]);
  s.RD(h.plimmin[1]);
  s.RD(h.plimmax[0]);
  s.RD(h.plimmax[1]);
  s.BD(h.pelevation);
  s.P3(h.pucsorg);
  s.P3(h.pucsxdir);
  s.P3(h.pucsydir);
  s.H(h.pucsname);
  ReadModelSpaceValues(s, h);
  s.H(h.ucsname);

  s.B(h.dimtol);
  s.B(h.dimlim);
  s.B(h.dimtih);
  s.B(h.dimtoh);
  s.B(h.dimse1);
  s.B(h.dimse2);
  s.B(h.dimalt);
  s.B(h.dimtofl);
  s.B(h.dimsah);
  s.B(h.dimtix);
  s.B(h.dimsoxd);
  s.RC(h.dimaltd);
  s.RC(h.dimzin);
  s.B(h.dimsd1);
  s.B(h.dimsd2);
  s.RC(h.dimtolj);
  s.RC(h.dimjust);
  s.RC(h.dimfit);
  s.B(h.dimupt);
  s.RC(h.dimtzin);
  s.RC(h.dimaltz);
  s.RC(h.dimalttz);
  s.RC(h.dimtad);
  s.BS(h.dimunit);
  s.BS(h.dimaunit);
  s.BS(h.dimdec);
  s.BS(h.dimtdec);
  s.BS(h.dimaltu);
  s.BS(h.dimalttd);
  s.H(h.dimtxsty);
  s.BD(h.dimscale);
  s.BD(h.dimasz);
  s.BD(h.dimexo);
  s.BD(h.dimdli);
  s.BD(h.dimexe);
  s.BD(h.dimrnd);
  s.BD(h.dimdle);
  s.BD(h.dimtp);
  s.BD(h.dimtm);
  s.BD(h.dimtxt);
  s.BD(h.dimcen);
  s.BD(h.dimtsz);
  s.BD(h.dimaltf);
  s.BD(h.dimlfac);
  s.BD(h.dimtvp);
  s.BD(h.dimtfac);
  s.BD(h.dimgap);
  for (const char** t : {&h.dimpost, &h.dimapost, &h.dimblk, &h.dimblk1, &h.dimblk2}) {
    const char* v = s.T();
    if (v) *t = v;
  }
  s.BS(h.dimclrd);
  s.BS(h.dimclre);
  s.BS(h.dimclrt);
  ReadControlHandles(s, h);
  ReadSpaceHandles(s, h);

  if (h.treedepth != kStandardTreedepth) Report(c, kTreedepthWarning);
  if (menuMissing) Report(c, kInvalidMenu);
}

void ParseR2000Header(const uint8_t* data, size_t size, HeaderVariables& h,
                      HeaderReadContext& c) {
  if (size <= 20) return;
  BitReader r(data + 20, size - 20);
  HeaderStream s(r, c);
  int16_t unnamedShort = 0;
  int8_t unnamedFlag = 0;
  double unnamedDouble = 0.0;

  for (double& d : h.r13Doubles) s.BD(d);
  for (const char*& t : h.r13Texts) {
    const char* v = s.T();
    if (v) t = v;
  }
  for (int32_t& l : h.r13Longs) s.BL(l);
  s.SkipH();  // the current viewport entity header

  s.B(h.dimaso);
  s.B(h.dimsho);
  s.B(h.plinegen);
  s.B(h.orthomode);
  s.B(h.regenmode);
  s.B(h.fillmode);
  s.B(h.qtextmode);
  s.B(h.psltscale);
  s.B(h.limcheck);
  s.B(h.handling);
  s.B(h.skpoly);
  s.B(h.angdir);
  s.B(h.splframe);
  s.B(h.mirrtext);
  s.B(h.worldview);
  s.B(h.tilemode);
  s.B(h.plimcheck);
  s.B(h.visretain);
  s.B(h.dispsilh);
  s.B(unnamedFlag);

  s.BS(h.proxygraphics);
  s.BS(h.treedepth);

  s.BS(h.lunits);
  s.BS(h.luprec);
  s.BS(h.aunits);
  s.BS(h.auprec);
  s.BS(h.attmode);
  s.BS(h.pdmode);
  s.BS(h.useri1);
  s.BS(h.useri2);
  s.BS(h.useri3);
  s.BS(h.useri4);
  s.BS(h.useri5);
  s.BS(h.splinesegs);
  s.BS(h.surfu);
  s.BS(h.surfv);
  s.BS(h.surftype);
  s.BS(h.surftab1);
  s.BS(h.surftab2);
  s.BS(h.splinetype);
  s.BS(h.shadedge);
  s.BS(h.shadedif);
  s.BS(h.unitmode);
  s.BS(h.maxactvp);
  s.BS(unnamedShort);
  s.BS(h.cmljust);
  s.BS(unnamedShort);

  ReadDoubles21(s, h);
  const bool menuMissing = ReadMenu(s, h);

  // Universal dates; the fractions become the library's units.
  int32_t ms = 0;
  s.BL(h.tdcreateDay);
  s.BL(ms);
  h.tdcreateMs = R2000DateFraction(ms);
  s.BL(h.tdupdateDay);
  s.BL(ms);
  h.tdupdateMs = R2000DateFraction(ms);
  s.BL(h.tdindwgDays);
  s.BL(ms);
  h.tdindwgMs = R2000DateFraction(ms);
  s.BL(h.tdusrtimerDays);
  s.BL(ms);
  h.tdusrtimerMs = R2000DateFraction(ms);
  s.BS(h.cecolor);
  ReadCurrentHandles(s, h);

  s.P3(h.pinsbase);
  s.BD(unnamedDouble);
  s.P3(h.pextmin);
  s.P3(h.pextmax);
  s.RD(h.plimmin[0]);
  s.RD(h.plimmin[1]);
  s.RD(h.plimmax[0]);
  s.RD(h.plimmax[1]);
  s.BD(h.pelevation);
  s.P3(h.pucsorg);
  s.P3(h.pucsxdir);
  s.P3(h.pucsydir);
  s.H(h.pucsname);
  s.H(h.pucsbase);
  s.BS(h.pucsorthoview);
  s.H(h.pucsorthoref);
  s.P3(h.pucsorgtop);
  s.P3(h.pucsorgbottom);
  s.P3(h.pucsorgleft);
  s.P3(h.pucsorgright);
  s.P3(h.pucsorgfront);
  s.P3(h.pucsorgback);
  ReadModelSpaceValues(s, h);
  s.H(h.ucsname);
  s.H(h.ucsbase);
  s.BS(h.ucsorthoview);
  s.H(h.ucsorthoref);
  s.P3(h.ucsorgtop);
  s.P3(h.ucsorgbottom);
  s.P3(h.ucsorgleft);
  s.P3(h.ucsorgright);
  s.P3(h.ucsorgfront);
  s.P3(h.ucsorgback);

  for (const char** t : {&h.dimpost, &h.dimapost}) {
    const char* v = s.T();
    if (v) *t = v;
  }
  s.BD(h.dimscale);
  s.BD(h.dimasz);
  s.BD(h.dimexo);
  s.BD(h.dimdli);
  s.BD(h.dimexe);
  s.BD(h.dimrnd);
  s.BD(h.dimdle);
  s.BD(h.dimtp);
  s.BD(h.dimtm);
  s.B(h.dimtol);
  s.B(h.dimlim);
  s.B(h.dimtih);
  s.B(h.dimtoh);
  s.B(h.dimse1);
  s.B(h.dimse2);
  s.BS(h.dimtad);
  s.BS(h.dimzin);
  s.BS(h.dimazin);
  s.BD(h.dimtxt);
  s.BD(h.dimcen);
  s.BD(h.dimtsz);
  s.BD(h.dimaltf);
  s.BD(h.dimlfac);
  s.BD(h.dimtvp);
  s.BD(h.dimtfac);
  s.BD(h.dimgap);
  s.BD(h.dimaltrnd);
  s.B(h.dimalt);
  s.BS(h.dimaltd);
  s.B(h.dimtofl);
  s.B(h.dimsah);
  s.B(h.dimtix);
  s.B(h.dimsoxd);
  s.BS(h.dimclrd);
  s.BS(h.dimclre);
  s.BS(h.dimclrt);
  s.BS(h.dimadec);
  s.BS(h.dimdec);
  s.BS(h.dimtdec);
  s.BS(h.dimaltu);
  s.BS(h.dimalttd);
  s.BS(h.dimaunit);
  s.BS(h.dimfrac);
  s.BS(h.dimlunit);
  s.BS(h.dimdsep);
  s.BS(h.dimtmove);
  s.BS(h.dimjust);
  s.B(h.dimsd1);
  s.B(h.dimsd2);
  s.BS(h.dimtolj);
  s.BS(h.dimtzin);
  s.BS(h.dimaltz);
  s.BS(h.dimalttz);
  s.B(h.dimupt);
  s.BS(h.dimfit);
  s.H(h.dimtxsty);
  s.H(h.dimldrblk);
  DwgHandle arrowBlock{};
  for (int i = 0; i < 3; ++i) s.H(arrowBlock);  // $DIMBLK, $DIMBLK1, $DIMBLK2 as handles
  s.BS(h.dimlwd);
  s.BS(h.dimlwe);
  ReadControlHandles(s, h);

  // Text stacking values and two texts, decoded one by one (in their usual
  // form they take 24 bits).
  int16_t stackAlign = 0, stackSize = 0;
  s.BS(stackAlign);
  s.BS(stackSize);
  r.SkipText();
  r.SkipText();
  h.r2000Longs[0] = stackAlign;
  h.r2000Longs[1] = stackSize;

  s.H(h.layoutDictionaryHandle);
  s.H(h.plotSettingsDictionaryHandle);
  s.H(h.plotStyleDictionaryHandle);

  // The flag word: lineweight index in the low five bits, the lineweight
  // display switch in bit 9 (set means off).
  int32_t flags = 0;
  s.BL(flags);
  if (!r.failed()) {
    h.r2000Longs[2] = flags;
    h.celweightIndex = int16_t(flags & 0x1F);
    h.celweight = LineweightFromIndex(h.celweightIndex);
    h.lwdisplay = (flags & 0x200) ? 0 : 1;
  }
  s.BS(h.insunits);
  int16_t plotStyleKind = 0;
  s.BS(plotStyleKind);
  h.plotStyleType = plotStyleKind;
  if (plotStyleKind == 3) {
    s.H(h.plotStyle);
  } else {
    h.plotStyle = DwgHandle{};
  }
  for (const char** t : {&h.fingerprintguid, &h.versionguid}) {
    const char* v = s.T();
    if (v) *t = v;
  }
  ReadSpaceHandles(s, h);
  // Trailing values; a section that ends before them keeps the rest.
  for (int i = 0; i < 14 && r.BitsLeft() >= 8; ++i) h.r2000Shorts[i] = int16_t(r.ReadRawChar());

  if (h.treedepth != kStandardTreedepth) Report(c, kTreedepthWarning);
  if (menuMissing) Report(c, kInvalidMenu);
}

int32_t ReadR13Header(ByteSource& file, HeaderVariables& header, HeaderReadContext& context) {
  std::vector<uint8_t> bytes;
  if (!LoadHeaderSection(file, bytes, context)) return kHeaderCorrupted;
  ParseR13Header(bytes.data(), bytes.size(), header, context);
  return 0;
}

int32_t ReadR2000Header(ByteSource& file, HeaderVariables& header, HeaderReadContext& context) {
  std::vector<uint8_t> bytes;
  if (!LoadHeaderSection(file, bytes, context)) return kHeaderCorrupted;
  ParseR2000Header(bytes.data(), bytes.size(), header, context);
  return 0;
}

}  // namespace tolvex::dwg13
