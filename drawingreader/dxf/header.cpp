// The DXF HEADER section: the "$" variables and their values.
#include <cmath>
#include <cstring>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

bool Is(const char* name, const char* variable) { return CompareNoCase(name, variable) == 0; }

bool IsTextCode(const DrawingStream& s, int16_t code) {
  if (!s.binary) return true;
  auto in = [code](int lo, int hi) { return code >= lo && code <= hi; };
  return !(in(10, 59) || in(60, 79) || in(90, 99) || in(110, 149) || in(160, 179) || in(210, 239) ||
           in(270, 289) || in(290, 299) || in(310, 319) || in(370, 389) || in(400, 409) ||
           in(420, 469) || in(1004, 1004) || in(1010, 1071));
}

// A numeric value whatever the group code holds it; in a binary file the
// code decides the width, so the reading stays in step.
double ReadAnyReal(DrawingSession& d, int16_t code) {
  DrawingStream& s = d.stream;
  if (!s.binary) {
    const char* t = s.ReadDxfLine();
    return t ? ParseDecimalReal(t) : 0.0;
  }
  auto in = [code](int lo, int hi) { return code >= lo && code <= hi; };
  if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059)) return s.ReadDxfDouble();
  if (in(90, 99) || in(420, 459) || code == 1071) return s.ReadDxfInt32();
  if (in(290, 299)) return static_cast<int64_t>(s.AbsolutePosition()) + 1 < s.fileSize ? s.ReadUInt8() : 0.0;
  if (IsTextCode(s, code)) {
    const char* t = s.ReadBinaryString();
    return t ? ParseDecimalReal(t) : 0.0;
  }
  if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
    return s.ReadDxfInt16();
  s.SkipBinaryValue(code);
  return 0.0;
}

int32_t ReadAnyInt(DrawingSession& d, int16_t code) {
  DrawingStream& s = d.stream;
  if (!s.binary) {
    const char* t = s.ReadDxfLine();
    return t ? ParseDecimalInt(t) : 0;
  }
  const double v = ReadAnyReal(d, code);
  if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
  return static_cast<int32_t>(v);
}

int16_t ReadText(DrawingSession& d, int16_t code, const char** field) {
  DrawingStream& s = d.stream;
  if (IsTextCode(s, code)) {
    const char* t = s.ReadDxfValueText();
    if (!t) return -1;
    *field = d.pool->CopyString(t);
  } else {
    s.SkipBinaryValue(code);
  }
  return s.ReadDxfGroupCode();
}

int16_t ReadReal(DrawingSession& d, int16_t code, double* field) {
  *field = ReadAnyReal(d, code);
  return d.stream.ReadDxfGroupCode();
}

template <typename T>
int16_t ReadShort(DrawingSession& d, int16_t code, T* field) {
  *field = static_cast<T>(static_cast<int16_t>(ReadAnyInt(d, code)));
  return d.stream.ReadDxfGroupCode();
}

// 16-bit values kept in 8 bits.
template <typename T>
int16_t ReadByte(DrawingSession& d, int16_t code, T* field) {
  *field = static_cast<T>(ReadAnyInt(d, code) & 0xFF);
  return d.stream.ReadDxfGroupCode();
}

// Points: x from 10-18, y from 20-28, z from 30-38; the reader stops at
// the first group that is not its next coordinate and hands that code back.
int16_t ReadPointN(DrawingSession& d, int16_t code, double* p, int n) {
  for (int i = 0; i < n; ++i) p[i] = 0.0;
  for (int i = 0; i < n; ++i) {
    const int lo = 10 * (i + 1);
    if (code < lo || code > lo + 8) return code;
    p[i] = ReadAnyReal(d, code);
    code = d.stream.ReadDxfGroupCode();
  }
  return code;
}
int16_t ReadPoint3(DrawingSession& d, int16_t code, double* p) { return ReadPointN(d, code, p, 3); }
int16_t ReadPoint2(DrawingSession& d, int16_t code, double* p) { return ReadPointN(d, code, p, 2); }

// Dates: the whole days and the milliseconds into the day.
int16_t ReadDate(DrawingSession& d, int16_t code, int32_t* days, int32_t* ms) {
  const double v = ReadAnyReal(d, code);
  if (v >= 0.0 && v < 2147483647.0) {
    const double whole = std::floor(v);
    *days = static_cast<int32_t>(whole);
    int64_t m = static_cast<int64_t>(std::llround((v - whole) * 86400000.0));
    if (m >= 86400000) m = 86399999;
    *ms = static_cast<int32_t>(m);
  } else {
    *days = 0;
    *ms = 0;
  }
  return d.stream.ReadDxfGroupCode();
}

int16_t ReadDropped(DrawingSession& d, int16_t code) {
  d.stream.SkipDxfValue(code);
  return d.stream.ReadDxfGroupCode();
}

// A known variable: its value read, the next code in *next.
bool ReadMainVariable(DrawingSession& d, const char* name, int16_t code, int16_t* next) {
  HeaderVariables& h = d.header;
  *next = [&]() -> int16_t {
  if (Is(name, "$TEXTSTYLE")) return ReadText(d, code, &h.textstyleName);
  if (Is(name, "$CLAYER")) return ReadText(d, code, &h.clayerName);
  if (Is(name, "$CELTYPE")) return ReadText(d, code, &h.celtypeName);
  if (Is(name, "$CMLSTYLE")) return ReadText(d, code, &h.cmlstyleName);
  if (Is(name, "$MENU")) return ReadText(d, code, &h.menu);
  if (Is(name, "$UCSNAME")) return ReadText(d, code, &h.ucsnameName);
  if (Is(name, "$PUCSBASE")) return ReadText(d, code, &h.pucsbaseName);
  if (Is(name, "$PUCSNAME")) return ReadText(d, code, &h.pucsnameName);
  if (Is(name, "$INSBASE")) return ReadPoint3(d, code, h.insbase);
  if (Is(name, "$EXTMIN")) return ReadPoint3(d, code, h.extmin);
  if (Is(name, "$EXTMAX")) return ReadPoint3(d, code, h.extmax);
  if (Is(name, "$UCSORG")) return ReadPoint3(d, code, h.ucsorg);
  if (Is(name, "$UCSXDIR")) return ReadPoint3(d, code, h.ucsxdir);
  if (Is(name, "$UCSYDIR")) return ReadPoint3(d, code, h.ucsydir);
  if (Is(name, "$PUCSORG")) return ReadPoint3(d, code, h.pucsorg);
  if (Is(name, "$PUCSXDIR")) return ReadPoint3(d, code, h.pucsxdir);
  if (Is(name, "$PUCSYDIR")) return ReadPoint3(d, code, h.pucsydir);
  if (Is(name, "$VIEWDIR")) return ReadPoint3(d, code, h.viewdir);
  if (Is(name, "$PINSBASE")) return ReadPoint3(d, code, h.pinsbase);
  if (Is(name, "$PEXTMIN")) return ReadPoint3(d, code, h.pextmin);
  if (Is(name, "$PEXTMAX")) return ReadPoint3(d, code, h.pextmax);
  if (Is(name, "$LIMMIN")) return ReadPoint2(d, code, h.limmin);
  if (Is(name, "$LIMMAX")) return ReadPoint2(d, code, h.limmax);
  if (Is(name, "$GRIDUNIT")) return ReadPoint2(d, code, h.gridunit);
  if (Is(name, "$SNAPBASE")) return ReadPoint2(d, code, h.snapbase);
  if (Is(name, "$SNAPUNIT")) return ReadPoint2(d, code, h.snapunit);
  if (Is(name, "$VIEWCTR")) return ReadPoint2(d, code, h.viewctr);
  if (Is(name, "$PLIMMIN")) return ReadPoint2(d, code, h.plimmin);
  if (Is(name, "$PLIMMAX")) return ReadPoint2(d, code, h.plimmax);
  if (Is(name, "$FASTZOOM")) return ReadShort(d, code, &h.fastzoom);
  if (Is(name, "$GRIDMODE")) return ReadShort(d, code, &h.gridmode);
  if (Is(name, "$OSMODE")) return ReadShort(d, code, &h.osmode);
  if (Is(name, "$ATTMODE")) return ReadShort(d, code, &h.attmode);
  if (Is(name, "$CECOLOR")) return ReadShort(d, code, &h.cecolor);
  if (Is(name, "$CMLJUST")) return ReadShort(d, code, &h.cmljust);
  if (Is(name, "$LUNITS")) return ReadShort(d, code, &h.lunits);
  if (Is(name, "$LUPREC")) return ReadShort(d, code, &h.luprec);
  if (Is(name, "$AUNITS")) return ReadShort(d, code, &h.aunits);
  if (Is(name, "$AUPREC")) return ReadShort(d, code, &h.auprec);
  if (Is(name, "$SNAPISOPAIR")) return ReadShort(d, code, &h.snapisopair);
  if (Is(name, "$SNAPMODE")) return ReadShort(d, code, &h.snapmode);
  if (Is(name, "$SNAPSTYLE")) return ReadShort(d, code, &h.snapstyle);
  if (Is(name, "$PDMODE")) return ReadShort(d, code, &h.pdmode);
  if (Is(name, "$COORDS")) return ReadShort(d, code, &h.coords);
  if (Is(name, "$SPLINETYPE")) return ReadShort(d, code, &h.splinetype);
  if (Is(name, "$SPLINESEGS")) return ReadShort(d, code, &h.splinesegs);
  if (Is(name, "$SURFTAB1")) return ReadShort(d, code, &h.surftab1);
  if (Is(name, "$SURFTAB2")) return ReadShort(d, code, &h.surftab2);
  if (Is(name, "$PROXYGRAPHICS")) return ReadShort(d, code, &h.proxygraphics);
  if (Is(name, "$SURFTYPE")) return ReadShort(d, code, &h.surftype);
  if (Is(name, "$SURFU")) return ReadShort(d, code, &h.surfu);
  if (Is(name, "$SURFV")) return ReadShort(d, code, &h.surfv);
  if (Is(name, "$USERI1")) return ReadShort(d, code, &h.useri1);
  if (Is(name, "$USERI5")) return ReadShort(d, code, &h.useri5);
  if (Is(name, "$SHADEDGE")) return ReadShort(d, code, &h.shadedge);
  if (Is(name, "$SHADEDIF")) return ReadShort(d, code, &h.shadedif);
  if (Is(name, "$MAXACTVP")) return ReadShort(d, code, &h.maxactvp);
  if (Is(name, "$UNITMODE")) return ReadShort(d, code, &h.unitmode);
  if (Is(name, "$TREEDEPTH")) return ReadShort(d, code, &h.treedepth);
  if (Is(name, "$PICKSTYLE")) return ReadShort(d, code, &h.pickstyle);
  if (Is(name, "$USERI2")) return ReadShort(d, code, &h.useri2);
  if (Is(name, "$USERI3")) return ReadShort(d, code, &h.useri3);
  if (Is(name, "$USERI4")) return ReadShort(d, code, &h.useri4);
  if (Is(name, "$ORTHOMODE")) return ReadByte(d, code, &h.orthomode);
  if (Is(name, "$REGENMODE")) return ReadByte(d, code, &h.regenmode);
  if (Is(name, "$FILLMODE")) return ReadByte(d, code, &h.fillmode);
  if (Is(name, "$QTEXTMODE")) return ReadByte(d, code, &h.qtextmode);
  if (Is(name, "$MIRRTEXT")) return ReadByte(d, code, &h.mirrtext);
  if (Is(name, "$LIMCHECK")) return ReadByte(d, code, &h.limcheck);
  if (Is(name, "$BLIPMODE")) return ReadByte(d, code, &h.blipmode);
  if (Is(name, "$SKPOLY")) return ReadByte(d, code, &h.skpoly);
  if (Is(name, "$ANGDIR")) return ReadByte(d, code, &h.angdir);
  if (Is(name, "$SPLFRAME")) return ReadByte(d, code, &h.splframe);
  if (Is(name, "$ATTDIA")) return ReadByte(d, code, &h.attdia);
  if (Is(name, "$ATTREQ")) return ReadByte(d, code, &h.attreq);
  if (Is(name, "$HANDLING")) return ReadByte(d, code, &h.handling);
  if (Is(name, "$WORLDVIEW")) return ReadByte(d, code, &h.worldview);
  if (Is(name, "$TILEMODE")) return ReadByte(d, code, &h.tilemode);
  if (Is(name, "$PLIMCHECK")) return ReadByte(d, code, &h.plimcheck);
  if (Is(name, "$VISRETAIN")) return ReadByte(d, code, &h.visretain);
  if (Is(name, "$PLINEGEN")) return ReadByte(d, code, &h.plinegen);
  if (Is(name, "$PSLTSCALE")) return ReadByte(d, code, &h.psltscale);
  if (Is(name, "$LTSCALE")) return ReadReal(d, code, &h.ltscale);
  if (Is(name, "$TEXTSIZE")) return ReadReal(d, code, &h.textsize);
  if (Is(name, "$TRACEWID")) return ReadReal(d, code, &h.tracewid);
  if (Is(name, "$CELTSCALE")) return ReadReal(d, code, &h.celtscale);
  if (Is(name, "$CMLSCALE")) return ReadReal(d, code, &h.cmlscale);
  if (Is(name, "$SKETCHINC")) return ReadReal(d, code, &h.sketchinc);
  if (Is(name, "$FILLETRAD")) return ReadReal(d, code, &h.filletrad);
  if (Is(name, "$ELEVATION")) return ReadReal(d, code, &h.elevation);
  if (Is(name, "$PELEVATION")) return ReadReal(d, code, &h.pelevation);
  if (Is(name, "$THICKNESS")) return ReadReal(d, code, &h.thickness);
  if (Is(name, "$CHAMFERA")) return ReadReal(d, code, &h.chamfera);
  if (Is(name, "$CHAMFERB")) return ReadReal(d, code, &h.chamferb);
  if (Is(name, "$CHAMFERC")) return ReadReal(d, code, &h.chamferc);
  if (Is(name, "$CHAMFERD")) return ReadReal(d, code, &h.chamferd);
  if (Is(name, "$SNAPANG")) return ReadReal(d, code, &h.snapang);
  if (Is(name, "$ANGBASE")) return ReadReal(d, code, &h.angbase);
  if (Is(name, "$PDSIZE")) return ReadReal(d, code, &h.pdsize);
  if (Is(name, "$PLINEWID")) return ReadReal(d, code, &h.plinewid);
  if (Is(name, "$USERR1")) return ReadReal(d, code, &h.userr1);
  if (Is(name, "$USERR5")) return ReadReal(d, code, &h.userr5);
  if (Is(name, "$VIEWSIZE")) return ReadReal(d, code, &h.viewsize);
  if (Is(name, "$USERR2")) return ReadReal(d, code, &h.userr2);
  if (Is(name, "$USERR3")) return ReadReal(d, code, &h.userr3);
  if (Is(name, "$USERR4")) return ReadReal(d, code, &h.userr4);
  if (Is(name, "$TDCREATE")) return ReadDate(d, code, &h.tdcreateDay, &h.tdcreateMs);
  if (Is(name, "$TDUPDATE")) return ReadDate(d, code, &h.tdupdateDay, &h.tdupdateMs);
  if (Is(name, "$TDINDWG")) return ReadDate(d, code, &h.tdindwgDays, &h.tdindwgMs);
  if (Is(name, "$TDUSRTIMER")) return ReadDate(d, code, &h.tdusrtimerDays, &h.tdusrtimerMs);
  if (Is(name, "$USRTIMER")) return ReadDropped(d, code);
    return -2;
  }();
  return *next != -2;
}

bool ReadDimVariable(DrawingSession& d, const char* name, int16_t code, int16_t* next) {
  HeaderVariables& h = d.header;
  *next = [&]() -> int16_t {
  if (Is(name, "$DIMBLK")) return ReadText(d, code, &h.dimblk);
  if (Is(name, "$DIMPOST")) return ReadText(d, code, &h.dimpost);
  if (Is(name, "$DIMAPOST")) return ReadText(d, code, &h.dimapost);
  if (Is(name, "$DIMBLK1")) return ReadText(d, code, &h.dimblk1);
  if (Is(name, "$DIMBLK2")) return ReadText(d, code, &h.dimblk2);
  if (Is(name, "$DIMSTYLE")) return ReadText(d, code, &h.dimstyleName);
  if (Is(name, "$DIMTXSTY")) return ReadText(d, code, &h.dimtxstyName);
  if (Is(name, "$DIMLDRBLK")) return ReadText(d, code, &h.dimldrblkName);
  if (Is(name, "$DIMSCALE")) return ReadReal(d, code, &h.dimscale);
  if (Is(name, "$DIMASZ")) return ReadReal(d, code, &h.dimasz);
  if (Is(name, "$DIMEXO")) return ReadReal(d, code, &h.dimexo);
  if (Is(name, "$DIMDLI")) return ReadReal(d, code, &h.dimdli);
  if (Is(name, "$DIMRND")) return ReadReal(d, code, &h.dimrnd);
  if (Is(name, "$DIMDLE")) return ReadReal(d, code, &h.dimdle);
  if (Is(name, "$DIMEXE")) return ReadReal(d, code, &h.dimexe);
  if (Is(name, "$DIMTP")) return ReadReal(d, code, &h.dimtp);
  if (Is(name, "$DIMTM")) return ReadReal(d, code, &h.dimtm);
  if (Is(name, "$DIMTXT")) return ReadReal(d, code, &h.dimtxt);
  if (Is(name, "$DIMCEN")) return ReadReal(d, code, &h.dimcen);
  if (Is(name, "$DIMTSZ")) return ReadReal(d, code, &h.dimtsz);
  if (Is(name, "$DIMALTF")) return ReadReal(d, code, &h.dimaltf);
  if (Is(name, "$DIMLFAC")) return ReadReal(d, code, &h.dimlfac);
  if (Is(name, "$DIMTVP")) return ReadReal(d, code, &h.dimtvp);
  if (Is(name, "$DIMTFAC")) return ReadReal(d, code, &h.dimtfac);
  if (Is(name, "$DIMGAP")) return ReadReal(d, code, &h.dimgap);
  if (Is(name, "$DIMALTRND")) return ReadReal(d, code, &h.dimaltrnd);
  if (Is(name, "$DIMTAD")) return ReadShort(d, code, &h.dimtad);
  if (Is(name, "$DIMZIN")) return ReadShort(d, code, &h.dimzin);
  if (Is(name, "$DIMALTD")) return ReadShort(d, code, &h.dimaltd);
  if (Is(name, "$DIMALTTD")) return ReadShort(d, code, &h.dimalttd);
  if (Is(name, "$DIMCLRD")) return ReadShort(d, code, &h.dimclrd);
  if (Is(name, "$DIMCLRE")) return ReadShort(d, code, &h.dimclre);
  if (Is(name, "$DIMCLRT")) return ReadShort(d, code, &h.dimclrt);
  if (Is(name, "$DIMJUST")) return ReadShort(d, code, &h.dimjust);
  if (Is(name, "$DIMTOLJ")) return ReadShort(d, code, &h.dimtolj);
  if (Is(name, "$DIMTZIN")) return ReadShort(d, code, &h.dimtzin);
  if (Is(name, "$DIMALTZ")) return ReadShort(d, code, &h.dimaltz);
  if (Is(name, "$DIMALTTZ")) return ReadShort(d, code, &h.dimalttz);
  if (Is(name, "$DIMFIT")) return ReadShort(d, code, &h.dimfit);
  if (Is(name, "$DIMUNIT")) return ReadShort(d, code, &h.dimunit);
  if (Is(name, "$DIMDEC")) return ReadShort(d, code, &h.dimdec);
  if (Is(name, "$DIMTDEC")) return ReadShort(d, code, &h.dimtdec);
  if (Is(name, "$DIMALTU")) return ReadShort(d, code, &h.dimaltu);
  if (Is(name, "$DIMAUNIT")) return ReadShort(d, code, &h.dimaunit);
  if (Is(name, "$DRAGMODE")) return ReadShort(d, code, &h.dragmode);
  if (Is(name, "$DIMAZIN")) return ReadShort(d, code, &h.dimazin);
  if (Is(name, "$DIMDSEP")) return ReadShort(d, code, &h.dimdsep);
  if (Is(name, "$DIMATFIT")) return ReadShort(d, code, &h.dimfit);
  if (Is(name, "$DIMADEC")) return ReadShort(d, code, &h.dimadec);
  if (Is(name, "$DIMFRAC")) return ReadShort(d, code, &h.dimfrac);
  if (Is(name, "$DIMLUNIT")) return ReadShort(d, code, &h.dimlunit);
  if (Is(name, "$DIMLWD")) return ReadShort(d, code, &h.dimlwd);
  if (Is(name, "$DIMLWE")) return ReadShort(d, code, &h.dimlwe);
  if (Is(name, "$DIMTMOVE")) return ReadShort(d, code, &h.dimtmove);
  if (Is(name, "$DELOBJ")) return ReadByte(d, code, &h.delobj);
  if (Is(name, "$DISPSILH")) return ReadByte(d, code, &h.dispsilh);
  if (Is(name, "$DIMTOL")) return ReadByte(d, code, &h.dimtol);
  if (Is(name, "$DIMLIM")) return ReadByte(d, code, &h.dimlim);
  if (Is(name, "$DIMTIH")) return ReadByte(d, code, &h.dimtih);
  if (Is(name, "$DIMTOH")) return ReadByte(d, code, &h.dimtoh);
  if (Is(name, "$DIMSE1")) return ReadByte(d, code, &h.dimse1);
  if (Is(name, "$DIMSE2")) return ReadByte(d, code, &h.dimse2);
  if (Is(name, "$DIMASO")) return ReadByte(d, code, &h.dimaso);
  if (Is(name, "$DIMSHO")) return ReadByte(d, code, &h.dimsho);
  if (Is(name, "$DIMALT")) return ReadByte(d, code, &h.dimalt);
  if (Is(name, "$DIMTOFL")) return ReadByte(d, code, &h.dimtofl);
  if (Is(name, "$DIMTIX")) return ReadByte(d, code, &h.dimtix);
  if (Is(name, "$DIMSOXD")) return ReadByte(d, code, &h.dimsoxd);
  if (Is(name, "$DIMSAH")) return ReadByte(d, code, &h.dimsah);
  if (Is(name, "$DIMSD1")) return ReadByte(d, code, &h.dimsd1);
  if (Is(name, "$DIMSD2")) return ReadByte(d, code, &h.dimsd2);
  if (Is(name, "$DIMUPT")) return ReadByte(d, code, &h.dimupt);
  if (Is(name, "$DWGCODEPAGE")) return ReadDropped(d, code);
    return -2;
  }();
  return *next != -2;
}

bool ReadR2000Variable(DrawingSession& d, const char* name, int16_t code, int16_t* next) {
  HeaderVariables& h = d.header;
  *next = [&]() -> int16_t {
  if (Is(name, "$TDUCREATE")) return ReadDropped(d, code);
  if (Is(name, "$TDUUPDATE")) return ReadDropped(d, code);
  if (Is(name, "$FINGERPRINTGUID")) return ReadText(d, code, &h.fingerprintguid);
  if (Is(name, "$VERSIONGUID")) return ReadText(d, code, &h.versionguid);
  if (Is(name, "$UCSBASE")) return ReadText(d, code, &h.ucsbaseName);
  if (Is(name, "$UCSORTHOREF")) return ReadText(d, code, &h.ucsorthorefName);
  if (Is(name, "$PUCSORTHOREF")) return ReadText(d, code, &h.pucsorthorefName);
  if (Is(name, "$UCSORGTOP")) return ReadPoint3(d, code, h.ucsorgtop);
  if (Is(name, "$UCSORGBOTTOM")) return ReadPoint3(d, code, h.ucsorgbottom);
  if (Is(name, "$UCSORGLEFT")) return ReadPoint3(d, code, h.ucsorgleft);
  if (Is(name, "$UCSORGRIGHT")) return ReadPoint3(d, code, h.ucsorgright);
  if (Is(name, "$UCSORGFRONT")) return ReadPoint3(d, code, h.ucsorgfront);
  if (Is(name, "$UCSORGBACK")) return ReadPoint3(d, code, h.ucsorgback);
  if (Is(name, "$PUCSORGTOP")) return ReadPoint3(d, code, h.pucsorgtop);
  if (Is(name, "$PUCSORGBOTTOM")) return ReadPoint3(d, code, h.pucsorgbottom);
  if (Is(name, "$PUCSORGLEFT")) return ReadPoint3(d, code, h.pucsorgleft);
  if (Is(name, "$PUCSORGRIGHT")) return ReadPoint3(d, code, h.pucsorgright);
  if (Is(name, "$PUCSORGFRONT")) return ReadPoint3(d, code, h.pucsorgfront);
  if (Is(name, "$PUCSORGBACK")) return ReadPoint3(d, code, h.pucsorgback);
  if (Is(name, "$UCSORTHOVIEW")) return ReadShort(d, code, &h.ucsorthoview);
  if (Is(name, "$PUCSORTHOVIEW")) return ReadShort(d, code, &h.pucsorthoview);
  if (Is(name, "$CELWEIGHT")) return ReadShort(d, code, &h.celweight);
  if (Is(name, "$LWDISPLAY")) return ReadShort(d, code, &h.lwdisplay);
  if (Is(name, "$INSUNITS")) return ReadShort(d, code, &h.insunits);
    return -2;
  }();
  return *next != -2;
}

// $ACADVER: the version text and the version code.
void TakeAcadVer(DrawingSession& d, const char* value) {
  std::memset(d.header.versionString, 0, sizeof d.header.versionString);
  std::memcpy(d.header.versionString, value, strnlen(value, 6));
  struct {
    const char* text;
    int32_t code;
  } const versions[] = {{"AC1009", 12}, {"AC1012", 13}, {"AC1013", 14}, {"AC1014", 14}, {"AC1015", 15}};
  for (const auto& v : versions) {
    if (CompareNoCase(value, v.text) == 0) {
      d.dxfVersion = d.header.versionCode = v.code;
      return;
    }
  }
  if (UpperAscii(value[0]) == 'A' && UpperAscii(value[1]) == 'C' && value[2] == '1') {
    d.dxfVersion = -1;
    Fail("Invalid Dxf File");
  }
}

}  // namespace

// The header loop: variables are the groups whose value is a "$" name,
// each followed by the groups of its value.
int16_t DrawingSession::ReadDxfHeader() {
  int16_t code = stream.ReadDxfGroupCode();
  while (code != -1) {
    if (stream.SkipBinaryValue(code) == 0) {
      code = stream.ReadDxfGroupCode();
      continue;
    }
    const char* value = stream.ReadDxfValueText();
    if (!value) return -1;
    if (code == 0 && (CompareNoCase(value, "Section") == 0 || CompareNoCase(value, "EndSec") == 0))
      return stream.ReadDxfGroupCode();
    if (value[0] != '$') {
      code = stream.ReadDxfGroupCode();
      continue;
    }
    char name[64] = {};
    std::memcpy(name, value, strnlen(value, sizeof name - 1));
    code = stream.ReadDxfGroupCode();
    if (code <= 0) continue;
    int16_t next = code;
    if (Is(name, "$ACADVER")) {
      if (!IsTextCode(stream, code)) continue;
      const char* text = stream.ReadDxfValueText();
      if (!text) return -1;
      TakeAcadVer(*this, text);
      code = stream.ReadDxfGroupCode();
    } else if (Is(name, "$HANDSEED")) {
      if (code != 5) continue;
      header.handseed = MakeHandle(stream.ReadDxfHandle());
      // Handles handed out while reading must not meet the file's own,
      // which all lie below the seed.
      const uint64_t seed = HandleValue(header.handseed);
      if (seed > nextHandle && seed != UINT64_MAX) nextHandle = seed;
      code = stream.ReadDxfGroupCode();
    } else if (UpperAscii(name[1]) == 'D') {
      if (ReadDimVariable(*this, name, code, &next)) code = next;
    } else if (ReadMainVariable(*this, name, code, &next)) {
      if (Is(name, "$CECOLOR") && header.cecolor == 256) header.cecolor = -1;
      code = next;
    } else if (dxfVersion == 15 && ReadR2000Variable(*this, name, code, &next)) {
      code = next;
    }
  }
  return -1;
}

}  // namespace tolvex
