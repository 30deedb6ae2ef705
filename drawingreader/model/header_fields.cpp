// The field list of the header variables, its read orders for the R12,
// R13 and R2000 forms, the lookup by DXF name and the integer access.
#include "drawingreader/model/header_fields.h"

#include <array>

#include "drawingreader/stream/stream.h"

namespace tolvex {

namespace {

// The columns of the list.  Places: V a variable the record hands out, K a
// value kept for the drawing only, U a value read and dropped.
#define V(member) TOLVEX_PLACE(HeaderVariables, member), TOLVEX_PLACE(HeaderVariablesRecord, member)
// Expands to two initializers, the place in HeaderVariables and an empty place for the record, so
// a row written with seven columns fills eight members of HeaderField. RowFits skips the record
// comparison when that second place is empty. The $DIMATFIT row uses it on dimfit because the
// $DIMFIT row already hands that member out.
#define K(member) TOLVEX_PLACE(HeaderVariables, member), FieldPlace{}
// Both places are empty, yet such a row still matters. In a DWG form it takes up a step, so the
// value is consumed and those after it stay aligned. With a DXF name it lets FindDxfField
// recognise a variable whose value is not kept.
#define U FieldPlace{}, FieldPlace{}
// Sends the DXF text to a member other than the row's own place. For $CLAYER the place is the
// handle clayer, which the DWG forms fill, while a DXF gives a layer name, which goes to
// clayerName. RowFits checks the DXF coding against this target instead of the handle.
#define NameIn(member) DxfValue{DxfRead::kText, false, TOLVEX_PLACE(HeaderVariables, member)}
// Names the second half of a date. The row's own place takes the days and this target the
// milliseconds, so a $TDCREATE row covers tdcreateDay and tdcreateMs together. The milliseconds
// have a following row of their own, without a DXF name, for the DWG forms and the initial value.
#define DateIn(member) DxfValue{DxfRead::kDate, false, TOLVEX_PLACE(HeaderVariables, member)}

// Arguments left out become 0, so Init(1.0) on ucsxdir means (1, 0, 0) and Init(0.0, 1.0) on
// ucsydir means (0, 1, 0). Integers travel as doubles, which hold any int32_t exactly. Write {}
// for a zero initial value: Init(0) does not compile, since a literal 0 converts equally well to
// double and to const char*.
constexpr HeaderInitial Init(double a, double b = 0.0, double c = 0.0) { return {true, {a, b, c}, nullptr}; }
// Keeps the pointer and copies nothing. The arguments in the list are string literals and
// constants that point at literals, which live as long as the program.
constexpr HeaderInitial Init(const char* text) { return {true, {}, text}; }

// Marks a row that no DXF variable fills. It goes with rows without a name, which FindDxfField
// passes over.
constexpr DxfValue NoDxf{};
// Leaves the target empty, as do the codings below, which means that the value goes to the row's
// own place.
constexpr DxfValue Real{DxfRead::kReal};
// Needs a place of at least two doubles, not exactly two. $VIEWCTR uses it on viewctr, which has
// three, so a DXF point supplies the first two elements there.
constexpr DxfValue Point2{DxfRead::kPoint2};
constexpr DxfValue Point3{DxfRead::kPoint3};
// The list uses Short for int16_t members and Byte for the 8-bit ones. RowFits asks only that the
// place is an integer, so picking the coding that suits the member's width is up to whoever adds
// the row.
constexpr DxfValue Short{DxfRead::kShort};
constexpr DxfValue Byte{DxfRead::kByte};
constexpr DxfValue Text{DxfRead::kText};
// Tells a known but unwanted variable from an unknown one. $DWGCODEPAGE, for example, is found by
// FindDxfField and has nowhere to store its value, while a name outside the list yields a null
// pointer.
constexpr DxfValue Dropped{DxfRead::kDropped};
// Wraps another coding and changes only the flag in the middle, keeping how the value is read and
// where it goes. R2000(NameIn(ucsbaseName)) is thus still a text read into ucsbaseName.
constexpr DxfValue R2000(DxfValue v) { return {v.read, true, v.to}; }

// Keeps a row out of the R12 order: CountIn and OrderOf both test for R12Read::kNone, so such a
// row takes no slot there.
constexpr R12Value NoR12{};
// The R12 codings carry a byte offset instead of a step, since the R12 header has a fixed layout.
// The list uses U8 for uint8_t members, so a byte of 255 stays 255.
constexpr R12Value U8(uint16_t offset) { return {R12Read::kU8, offset}; }
// Used for int8_t members, and also for $DIMTAD, $DIMZIN and $DIMALTD, where the byte is widened
// to an int16_t member.
constexpr R12Value S8(uint16_t offset) { return {R12Read::kS8, offset}; }
constexpr R12Value S16(uint16_t offset) { return {R12Read::kS16, offset}; }
// Serves the day and millisecond halves of the dates, which lie side by side: tdcreateDay at 799
// and tdcreateMs four bytes on at 803.
constexpr R12Value S32(uint16_t offset) { return {R12Read::kS32, offset}; }
// The count is the number of consecutive 8-byte doubles. $EXTMIN is D(120, 3), so it covers 24
// bytes and ends at 144, exactly where $EXTMAX begins. The count may be smaller than the member,
// as with D(200, 2) for the three elements of viewctr, but not larger.
constexpr R12Value D(uint16_t offset, uint8_t count = 1) { return {R12Read::kDouble, offset, count}; }
// A read kind of its own, used for $DIMASZ and $DIMEXO. RowFits holds it to the same rule as an
// ordinary double, so the place must be real.
constexpr R12Value NonZeroD(uint16_t offset) { return {R12Read::kNonZeroDouble, offset}; }
// The second number is the size of the text field in bytes, not a number of values. $MENU is
// Chars(404, 15) and ends at 419, where $DIMSCALE starts; $DIMPOST is Chars(933, 16) and ends at
// 949, where $DIMAPOST starts.
constexpr R12Value Chars(uint16_t offset, uint8_t max) { return {R12Read::kText, offset, max}; }
// Only the handseed row uses this. The fixed length of 8 takes it from offset 1262 to 1270, where
// $SURFU begins, and its place must be a handle.
constexpr R12Value Seed(uint16_t offset) { return {R12Read::kSeed, offset, 8}; }

// Keeps a row out of one DWG form. A row may have a step in R13 and none in R2000, as $BLIPMODE
// does, or the other way round, as $INSUNITS does.
constexpr DwgValue NoDwg{};
// The number is the position in the reading order, counted from 1, not an address. Values in the
// bit stream vary in length, so each can be found only after those before it have been read. The
// two forms order things differently: $DIMTOL is step 127 in R13 and 146 in R2000, so each row
// states both.
constexpr DwgValue B(uint16_t step) { return {DwgRead::kB, step}; }
// Integer codings are checked only for an integer place of one element, not for its width. BS
// therefore fills int16_t members as well as int32_t ones such as plotStyleType.
constexpr DwgValue BS(uint16_t step) { return {DwgRead::kBS, step}; }
constexpr DwgValue RC(uint16_t step) { return {DwgRead::kRC, step}; }
constexpr DwgValue BL(uint16_t step) { return {DwgRead::kBL, step}; }
// One step covers the whole member: BD(107) on pinsbase stands for all three coordinates, and the
// element count comes from the place.
constexpr DwgValue BD(uint16_t step) { return {DwgRead::kBD, step}; }
// Used for the limits, $LIMMIN, $LIMMAX, $PLIMMIN and $PLIMMAX. RowFits accepts BD and RD alike on
// a real place, but they differ in length in the stream, so swapping them would compile and then
// misread that value and those after it.
constexpr DwgValue RD(uint16_t step) { return {DwgRead::kRD, step}; }
// Fills a handle. On a U row, such as R2000 steps 194 to 196, the handle is still read but has no
// place to go to.
constexpr DwgValue H(uint16_t step) { return {DwgRead::kH, step}; }
constexpr DwgValue T(uint16_t step) { return {DwgRead::kT, step}; }
// Kept apart from T and used by the $MENU row alone. RowFits treats the two the same way and asks
// for a text place.
constexpr DwgValue MenuT(uint16_t step) { return {DwgRead::kMenuT, step}; }
// Stands on a row without a place in both DWG forms, as step 12 of R13 and step 11 of R2000. It
// still counts as a step, so the numbering has to include it.
constexpr DwgValue SkipH(uint16_t step) { return {DwgRead::kSkipH, step}; }
constexpr DwgValue SkipT(uint16_t step) { return {DwgRead::kSkipT, step}; }
// Only the R2000 form uses this, for the millisecond half of a date; R13 reads the same members
// with BL. The step comes right after the one for the days, as with steps 81 and 82 for $TDCREATE.
constexpr DwgValue Fraction(uint16_t step) { return {DwgRead::kDateFraction, step}; }
// Used once, for r2000Longs[2]. As an integer coding it falls under the default case of RowFits
// and needs a place of one element.
constexpr DwgValue LwFlags(uint16_t step) { return {DwgRead::kLineweightFlags, step}; }
// Used once, at step 222, straight after plotStyleType at step 221. That order lets the reading of
// the handle depend on the type already stored.
constexpr DwgValue PlotStyleH(uint16_t step) { return {DwgRead::kPlotStyleH, step}; }
// Marks the closing run of the R2000 header, steps 230 to 243, with one element of r2000Shorts for
// each. New R2000 steps belong before this run, and its numbers then move up.
constexpr DwgValue Trailing(uint16_t step) { return {DwgRead::kTrailingRC, step}; }

constexpr const char* kFingerprintGuid = "{FDEAD576-A652-11D2-9A35-0060089B3A3F}";
constexpr const char* kVersionGuid = "{A257D680-BC79-11D2-9A46-0060089B3A3F}";

// The rows follow the R2000 header, with the values only R13 has where it
// has them, then the values no DWG form holds.  Rows without a name or a
// place are values of the bit stream that nothing keeps.
constexpr HeaderField kFields[] = {
    // name             place                 initial              DXF                   R12              R13         R2000
    {nullptr,           K(r13Doubles[0]),     Init(412148564080.0), NoDxf,                NoR12,           BD(1),      BD(1)},
    {nullptr,           K(r13Doubles[1]),     Init(1.0),           NoDxf,                NoR12,           BD(2),      BD(2)},
    {nullptr,           K(r13Doubles[2]),     Init(1.0),           NoDxf,                NoR12,           BD(3),      BD(3)},
    {nullptr,           K(r13Doubles[3]),     Init(1.0),           NoDxf,                NoR12,           BD(4),      BD(4)},
    {nullptr,           K(r13Texts[0]),       Init("m"),           NoDxf,                NoR12,           T(5),       T(5)},
    {nullptr,           K(r13Texts[1]),       Init(""),            NoDxf,                NoR12,           T(6),       T(6)},
    {nullptr,           K(r13Texts[2]),       Init(""),            NoDxf,                NoR12,           T(7),       T(7)},
    {nullptr,           K(r13Texts[3]),       Init(""),            NoDxf,                NoR12,           T(8),       T(8)},
    {nullptr,           K(r13Longs[0]),       Init(24),            NoDxf,                NoR12,           BL(9),      BL(9)},
    {nullptr,           K(r13Longs[1]),       {},                  NoDxf,                NoR12,           BL(10),     BL(10)},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           BS(11),     NoDwg},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           SkipH(12),  SkipH(11)},
    {"$DIMASO",         V(dimaso),            Init(1),             Byte,                 U8(931),         B(13),      B(12)},
    {"$DIMSHO",         V(dimsho),            Init(1),             Byte,                 U8(932),         B(14),      B(13)},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           B(15),      NoDwg},
    {"$PLINEGEN",       V(plinegen),          {},                  Byte,                 S8(118),         B(16),      B(14)},
    {"$ORTHOMODE",      V(orthomode),         {},                  Byte,                 S8(296),         B(17),      B(15)},
    {"$REGENMODE",      V(regenmode),         Init(1),             Byte,                 S8(298),         B(18),      B(16)},
    {"$FILLMODE",       V(fillmode),          Init(1),             Byte,                 S8(300),         B(19),      B(17)},
    {"$QTEXTMODE",      V(qtextmode),         {},                  Byte,                 S8(302),         B(20),      B(18)},
    {"$PSLTSCALE",      V(psltscale),         Init(1),             Byte,                 S8(342),         B(21),      B(19)},
    {"$LIMCHECK",       V(limcheck),          {},                  Byte,                 S8(506),         B(22),      B(20)},
    {"$BLIPMODE",       V(blipmode),          {},                  Byte,                 U8(739),         B(23),      NoDwg},
    {"$HANDLING",       V(handling),          Init(1),             Byte,                 S8(1260),        B(24),      B(21)},
    {"$SKPOLY",         V(skpoly),            {},                  Byte,                 S8(835),         B(25),      B(22)},
    {"$ANGDIR",         V(angdir),            {},                  Byte,                 U8(859),         B(26),      B(23)},
    {"$SPLFRAME",       V(splframe),          {},                  Byte,                 S8(983),         B(27),      B(24)},
    {"$ATTREQ",         V(attreq),            Init(1),             Byte,                 U8(985),         B(28),      NoDwg},
    {"$ATTDIA",         V(attdia),            {},                  Byte,                 U8(987),         B(29),      NoDwg},
    {"$MIRRTEXT",       V(mirrtext),          Init(1),             Byte,                 S8(1005),        B(30),      B(25)},
    {"$WORLDVIEW",      V(worldview),         Init(1),             Byte,                 S8(1308),        B(31),      B(26)},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           B(32),      NoDwg},
    {"$TILEMODE",       V(tilemode),          Init(1),             Byte,                 S8(1585),        B(33),      B(27)},
    {"$PLIMCHECK",      V(plimcheck),         {},                  Byte,                 S8(1587),        B(34),      B(28)},
    {"$VISRETAIN",      V(visretain),         Init(1),             Byte,                 S8(1723),        B(35),      B(29)},
    {"$DELOBJ",         V(delobj),            Init(1),             Byte,                 NoR12,           B(36),      NoDwg},
    {"$DISPSILH",       V(dispsilh),          {},                  Byte,                 NoR12,           B(37),      B(30)},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           B(38),      B(31)},
    {"$PROXYGRAPHICS",  V(proxygraphics),     {},                  Short,                NoR12,           BS(39),     BS(32)},
    {"$DRAGMODE",       V(dragmode),          Init(2),             Short,                S16(304),        BS(40),     NoDwg},
    {"$TREEDEPTH",      V(treedepth),         Init(3020),          Short,                S16(344),        BS(41),     BS(33)},
    {"$LUNITS",         V(lunits),            Init(2),             Short,                S16(356),        BS(42),     BS(34)},
    {"$LUPREC",         V(luprec),            Init(4),             Short,                S16(358),        BS(43),     BS(35)},
    {"$AUNITS",         V(aunits),            {},                  Short,                S16(394),        BS(44),     BS(36)},
    {"$AUPREC",         V(auprec),            {},                  Short,                S16(396),        BS(45),     BS(37)},
    {"$OSMODE",         V(osmode),            {},                  Short,                S16(400),        BS(46),     NoDwg},
    {"$ATTMODE",        V(attmode),           Init(1),             Short,                S16(402),        BS(47),     BS(38)},
    {"$COORDS",         V(coords),            Init(1),             Short,                S16(793),        BS(48),     NoDwg},
    {"$PDMODE",         V(pdmode),            {},                  Short,                S16(861),        BS(49),     BS(39)},
    {"$PICKSTYLE",      V(pickstyle),         Init(1),             Short,                NoR12,           BS(50),     NoDwg},
    {"$USERI1",         V(useri1),            {},                  Short,                S16(879),        BS(51),     BS(40)},
    {"$USERI2",         V(useri2),            {},                  Short,                S16(881),        BS(52),     BS(41)},
    {"$USERI3",         V(useri3),            {},                  Short,                S16(883),        BS(53),     BS(42)},
    {"$USERI4",         V(useri4),            {},                  Short,                S16(885),        BS(54),     BS(43)},
    {"$USERI5",         V(useri5),            {},                  Short,                S16(887),        BS(55),     BS(44)},
    {"$SPLINESEGS",     V(splinesegs),        Init(8),             Short,                S16(981),        BS(56),     BS(45)},
    {"$SURFU",          V(surfu),             Init(6),             Short,                S16(1270),       BS(57),     BS(46)},
    {"$SURFV",          V(surfv),             Init(6),             Short,                S16(1272),       BS(58),     BS(47)},
    {"$SURFTYPE",       V(surftype),          Init(6),             Short,                S16(1274),       BS(59),     BS(48)},
    {"$SURFTAB1",       V(surftab1),          Init(6),             Short,                S16(1276),       BS(60),     BS(49)},
    {"$SURFTAB2",       V(surftab2),          Init(6),             Short,                S16(1278),       BS(61),     BS(50)},
    {"$SPLINETYPE",     V(splinetype),        Init(6),             Short,                S16(1292),       BS(62),     BS(51)},
    {"$SHADEDGE",       V(shadedge),          Init(3),             Short,                S16(1335),       BS(63),     BS(52)},
    {"$SHADEDIF",       V(shadedif),          Init(70),            Short,                S16(1337),       BS(64),     BS(53)},
    {"$UNITMODE",       V(unitmode),          {},                  Short,                S16(1341),       BS(65),     BS(54)},
    {"$MAXACTVP",       V(maxactvp),          Init(16),            Short,                S16(1705),       BS(66),     BS(55)},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           BS(67),     BS(56)},
    {"$CMLJUST",        V(cmljust),           {},                  Short,                NoR12,           BS(68),     BS(57)},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           BS(69),     BS(58)},
    {"$LTSCALE",        V(ltscale),           Init(1.0),           Real,                 D(306),          BD(70),     BD(59)},
    {"$TEXTSIZE",       V(textsize),          Init(0.2),           Real,                 D(314),          BD(71),     BD(60)},
    {"$TRACEWID",       V(tracewid),          Init(0.05),          Real,                 D(322),          BD(72),     BD(61)},
    {"$SKETCHINC",      V(sketchinc),         Init(0.1),           Real,                 D(378),          BD(73),     BD(62)},
    {"$FILLETRAD",      V(filletrad),         {},                  Real,                 D(386),          BD(74),     BD(63)},
    {"$THICKNESS",      V(thickness),         {},                  Real,                 D(561),          BD(75),     BD(64)},
    {"$ANGBASE",        V(angbase),           {},                  Real,                 D(851),          BD(76),     BD(65)},
    {"$PDSIZE",         V(pdsize),            {},                  Real,                 D(863),          BD(77),     BD(66)},
    {"$PLINEWID",       V(plinewid),          {},                  Real,                 D(871),          BD(78),     BD(67)},
    {"$USERR1",         V(userr1),            {},                  Real,                 D(889),          BD(79),     BD(68)},
    {"$USERR2",         V(userr2),            {},                  Real,                 D(897),          BD(80),     BD(69)},
    {"$USERR3",         V(userr3),            {},                  Real,                 D(905),          BD(81),     BD(70)},
    {"$USERR4",         V(userr4),            {},                  Real,                 D(913),          BD(82),     BD(71)},
    {"$USERR5",         V(userr5),            {},                  Real,                 D(921),          BD(83),     BD(72)},
    {"$CHAMFERA",       V(chamfera),          {},                  Real,                 D(989),          BD(84),     BD(73)},
    {"$CHAMFERB",       V(chamferb),          {},                  Real,                 D(997),          BD(85),     BD(74)},
    {"$CHAMFERC",       V(chamferc),          {},                  Real,                 NoR12,           BD(86),     BD(75)},
    {"$CHAMFERD",       V(chamferd),          {},                  Real,                 NoR12,           BD(87),     BD(76)},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           BD(88),     BD(77)},
    {"$CMLSCALE",       V(cmlscale),          Init(1.0),           Real,                 NoR12,           BD(89),     BD(78)},
    {"$CELTSCALE",      V(celtscale),         Init(1.0),           Real,                 NoR12,           BD(90),     BD(79)},
    {"$MENU",           V(menu),              Init("Acad"),        Text,                 Chars(404, 15),  MenuT(91),  MenuT(80)},
    {"$TDCREATE",       V(tdcreateDay),       Init(2450840),       DateIn(tdcreateMs),   S32(799),        BL(92),     BL(81)},
    {nullptr,           V(tdcreateMs),        Init(64966128),      NoDxf,                S32(803),        BL(93),     Fraction(82)},
    {"$TDUPDATE",       V(tdupdateDay),       Init(2450840),       DateIn(tdupdateMs),   S32(807),        BL(94),     BL(83)},
    {nullptr,           V(tdupdateMs),        Init(64966128),      NoDxf,                S32(811),        BL(95),     Fraction(84)},
    {"$TDINDWG",        V(tdindwgDays),       {},                  DateIn(tdindwgMs),    S32(815),        BL(96),     BL(85)},
    {nullptr,           V(tdindwgMs),         {},                  NoDxf,                S32(819),        BL(97),     Fraction(86)},
    {"$TDUSRTIMER",     V(tdusrtimerDays),    {},                  DateIn(tdusrtimerMs), S32(823),        BL(98),     BL(87)},
    {nullptr,           V(tdusrtimerMs),      {},                  NoDxf,                S32(827),        BL(99),     Fraction(88)},
    {"$CECOLOR",        V(cecolor),           Init(-1),            Short,                S16(795),        BS(100),    BS(89)},
    {nullptr,           V(handseed),          {},                  NoDxf,                Seed(1262),      H(101),     H(90)},
    {"$CLAYER",         V(clayer),            {},                  NameIn(clayerName),   NoR12,           H(102),     H(91)},
    {"$TEXTSTYLE",      V(textstyle),         {},                  NameIn(textstyleName), NoR12,           H(103),     H(92)},
    {"$CELTYPE",        V(celtype),           {},                  NameIn(celtypeName),  NoR12,           H(104),     H(93)},
    {"$DIMSTYLE",       V(dimstyle),          {},                  NameIn(dimstyleName), NoR12,           H(105),     H(94)},
    {"$CMLSTYLE",       V(cmlstyle),          {},                  NameIn(cmlstyleName), NoR12,           H(106),     H(95)},
    {"$PINSBASE",       V(pinsbase),          {},                  Point3,               D(1671, 3),      BD(107),    BD(96)},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           NoDwg,      BD(97)},
    {"$PEXTMIN",        V(pextmin),           Init(1e+20, 1e+20, 1e+20), Point3,               D(1591, 3),      BD(108),    BD(98)},
    {"$PEXTMAX",        V(pextmax),           Init(-1e+20, -1e+20, -1e+20), Point3,               D(1615, 3),      BD(109),    BD(99)},
    {"$PLIMMIN",        V(plimmin),           {},                  Point2,               NoR12,           RD(110),    RD(100)},
    {"$PLIMMAX",        V(plimmax),           Init(12.0, 9.0),     Point2,               D(1655, 2),      RD(111),    RD(101)},
    {"$PELEVATION",     V(pelevation),        {},                  Real,                 NoR12,           BD(112),    BD(102)},
    {"$PUCSORG",        V(pucsorg),           {},                  Point3,               D(1511, 3),      BD(113),    BD(103)},
    {"$PUCSXDIR",       V(pucsxdir),          Init(1.0),           Point3,               D(1535, 3),      BD(114),    BD(104)},
    {"$PUCSYDIR",       V(pucsydir),          Init(0.0, 1.0),      Point3,               D(1559, 3),      BD(115),    BD(105)},
    {"$PUCSNAME",       V(pucsname),          {},                  NameIn(pucsnameName), NoR12,           H(116),     H(106)},
    {"$PUCSBASE",       V(pucsbase),          {},                  NameIn(pucsbaseName), NoR12,           NoDwg,      H(107)},
    {"$PUCSORTHOVIEW",  V(pucsorthoview),     {},                  R2000(Short),         NoR12,           NoDwg,      BS(108)},
    {"$PUCSORTHOREF",   V(pucsorthoref),      {},                  R2000(NameIn(pucsorthorefName)), NoR12,           NoDwg,      H(109)},
    {"$PUCSORGTOP",     V(pucsorgtop),        {},                  R2000(Point3),        NoR12,           NoDwg,      BD(110)},
    {"$PUCSORGBOTTOM",  V(pucsorgbottom),     {},                  R2000(Point3),        NoR12,           NoDwg,      BD(111)},
    {"$PUCSORGLEFT",    V(pucsorgleft),       {},                  R2000(Point3),        NoR12,           NoDwg,      BD(112)},
    {"$PUCSORGRIGHT",   V(pucsorgright),      {},                  R2000(Point3),        NoR12,           NoDwg,      BD(113)},
    {"$PUCSORGFRONT",   V(pucsorgfront),      {},                  R2000(Point3),        NoR12,           NoDwg,      BD(114)},
    {"$PUCSORGBACK",    V(pucsorgback),       {},                  R2000(Point3),        NoR12,           NoDwg,      BD(115)},
    {"$INSBASE",        V(insbase),           {},                  Point3,               D(94, 3),        BD(117),    BD(116)},
    {"$EXTMIN",         V(extmin),            Init(1e+20, 1e+20, 1e+20), Point3,               D(120, 3),       BD(118),    BD(117)},
    {"$EXTMAX",         V(extmax),            Init(-1e+20, -1e+20, -1e+20), Point3,               D(144, 3),       BD(119),    BD(118)},
    {"$LIMMIN",         V(limmin),            {},                  Point2,               NoR12,           RD(120),    RD(119)},
    {"$LIMMAX",         V(limmax),            Init(12.0, 9.0),     Point2,               D(184, 2),       RD(121),    RD(120)},
    {"$ELEVATION",      V(elevation),         {},                  Real,                 D(553),          BD(122),    BD(121)},
    {"$UCSORG",         V(ucsorg),            {},                  Point3,               D(1019, 3),      BD(123),    BD(122)},
    {"$UCSXDIR",        V(ucsxdir),           Init(1.0),           Point3,               D(1043, 3),      BD(124),    BD(123)},
    {"$UCSYDIR",        V(ucsydir),           Init(0.0, 1.0),      Point3,               D(1067, 3),      BD(125),    BD(124)},
    {"$UCSNAME",        V(ucsname),           {},                  NameIn(ucsnameName),  NoR12,           H(126),     H(125)},
    {"$UCSBASE",        V(ucsbase),           {},                  R2000(NameIn(ucsbaseName)), NoR12,           NoDwg,      H(126)},
    {"$UCSORTHOVIEW",   V(ucsorthoview),      {},                  R2000(Short),         NoR12,           NoDwg,      BS(127)},
    {"$UCSORTHOREF",    V(ucsorthoref),       {},                  R2000(NameIn(ucsorthorefName)), NoR12,           NoDwg,      H(128)},
    {"$UCSORGTOP",      V(ucsorgtop),         {},                  R2000(Point3),        NoR12,           NoDwg,      BD(129)},
    {"$UCSORGBOTTOM",   V(ucsorgbottom),      {},                  R2000(Point3),        NoR12,           NoDwg,      BD(130)},
    {"$UCSORGLEFT",     V(ucsorgleft),        {},                  R2000(Point3),        NoR12,           NoDwg,      BD(131)},
    {"$UCSORGRIGHT",    V(ucsorgright),       {},                  R2000(Point3),        NoR12,           NoDwg,      BD(132)},
    {"$UCSORGFRONT",    V(ucsorgfront),       {},                  R2000(Point3),        NoR12,           NoDwg,      BD(133)},
    {"$UCSORGBACK",     V(ucsorgback),        {},                  R2000(Point3),        NoR12,           NoDwg,      BD(134)},
    {"$DIMUNIT",        V(dimunit),           Init(2),             Short,                NoR12,           BS(150),    NoDwg},
    {"$DIMPOST",        V(dimpost),           Init(""),            Text,                 Chars(933, 16),  T(174),     T(135)},
    {"$DIMAPOST",       V(dimapost),          Init(""),            Text,                 Chars(949, 16),  T(175),     T(136)},
    {"$DIMSCALE",       V(dimscale),          Init(1.0),           Real,                 D(419),          BD(157),    BD(137)},
    {"$DIMASZ",         V(dimasz),            Init(0.18),          Real,                 NonZeroD(427),   BD(158),    BD(138)},
    {"$DIMEXO",         V(dimexo),            Init(0.0625),        Real,                 NonZeroD(435),   BD(159),    BD(139)},
    {"$DIMDLI",         V(dimdli),            Init(0.38),          Real,                 D(443),          BD(160),    BD(140)},
    {"$DIMEXE",         V(dimexe),            Init(0.18),          Real,                 D(451),          BD(161),    BD(141)},
    {"$DIMRND",         V(dimrnd),            {},                  Real,                 D(742),          BD(162),    BD(142)},
    {"$DIMDLE",         V(dimdle),            {},                  Real,                 D(750),          BD(163),    BD(143)},
    {"$DIMTP",          V(dimtp),             {},                  Real,                 D(459),          BD(164),    BD(144)},
    {"$DIMTM",          V(dimtm),             {},                  Real,                 D(467),          BD(165),    BD(145)},
    {"$DIMTOL",         V(dimtol),            {},                  Byte,                 U8(499),         B(127),     B(146)},
    {"$DIMLIM",         V(dimlim),            {},                  Byte,                 U8(500),         B(128),     B(147)},
    {"$DIMTIH",         V(dimtih),            Init(1),             Byte,                 U8(501),         B(129),     B(148)},
    {"$DIMTOH",         V(dimtoh),            Init(1),             Byte,                 U8(502),         B(130),     B(149)},
    {"$DIMSE1",         V(dimse1),            {},                  Byte,                 U8(503),         B(131),     B(150)},
    {"$DIMSE2",         V(dimse2),            {},                  Byte,                 U8(504),         B(132),     B(151)},
    {"$DIMTAD",         V(dimtad),            {},                  Short,                S8(505),         RC(149),    BS(152)},
    {"$DIMZIN",         V(dimzin),            {},                  Short,                S8(741),         RC(139),    BS(153)},
    {"$DIMAZIN",        V(dimazin),           {},                  Short,                NoR12,           NoDwg,      BS(154)},
    {"$DIMTXT",         V(dimtxt),            Init(0.18),          Real,                 D(475),          BD(166),    BD(155)},
    {"$DIMCEN",         V(dimcen),            Init(0.09),          Real,                 D(483),          BD(167),    BD(156)},
    {"$DIMTSZ",         V(dimtsz),            {},                  Real,                 D(491),          BD(168),    BD(157)},
    {"$DIMALTF",        V(dimaltf),           Init(25.4),          Real,                 D(965),          BD(169),    BD(158)},
    {"$DIMLFAC",        V(dimlfac),           Init(1.0),           Real,                 D(973),          BD(170),    BD(159)},
    {"$DIMTVP",         V(dimtvp),            {},                  Real,                 D(1219),         BD(171),    BD(160)},
    {"$DIMTFAC",        V(dimtfac),           Init(1.0),           Real,                 D(1503),         BD(172),    BD(161)},
    {"$DIMGAP",         V(dimgap),            Init(0.09),          Real,                 D(1707),         BD(173),    BD(162)},
    {"$DIMALTRND",      V(dimaltrnd),         {},                  Real,                 NoR12,           NoDwg,      BD(163)},
    {"$DIMALT",         V(dimalt),            {},                  Byte,                 U8(929),         B(133),     B(164)},
    {"$DIMALTD",        V(dimaltd),           Init(2),             Short,                S8(930),         RC(138),    BS(165)},
    {"$DIMTOFL",        V(dimtofl),           {},                  Byte,                 U8(1149),        B(134),     B(166)},
    {"$DIMSAH",         V(dimsah),            {},                  Byte,                 S8(1216),        B(135),     B(167)},
    {"$DIMTIX",         V(dimtix),            {},                  Byte,                 U8(1217),        B(136),     B(168)},
    {"$DIMSOXD",        V(dimsoxd),           {},                  Byte,                 U8(1218),        B(137),     B(169)},
    {"$DIMBLK",         V(dimblk),            Init(""),            Text,                 Chars(758, 33),  T(176),     NoDwg},
    {"$DIMBLK1",        V(dimblk1),           Init(""),            Text,                 Chars(1150, 33), T(177),     NoDwg},
    {"$DIMBLK2",        V(dimblk2),           Init(""),            Text,                 Chars(1183, 33), T(178),     NoDwg},
    {"$DIMCLRD",        V(dimclrd),           {},                  Short,                S16(1329),       BS(179),    BS(170)},
    {"$DIMCLRE",        V(dimclre),           {},                  Short,                S16(1331),       BS(180),    BS(171)},
    {"$DIMCLRT",        V(dimclrt),           {},                  Short,                S16(1333),       BS(181),    BS(172)},
    {"$DIMADEC",        V(dimadec),           {},                  Short,                NoR12,           NoDwg,      BS(173)},
    {"$DIMDEC",         V(dimdec),            Init(4),             Short,                NoR12,           BS(152),    BS(174)},
    {"$DIMTDEC",        V(dimtdec),           Init(4),             Short,                NoR12,           BS(153),    BS(175)},
    {"$DIMALTU",        V(dimaltu),           Init(2),             Short,                NoR12,           BS(154),    BS(176)},
    {"$DIMALTTD",       V(dimalttd),          Init(2),             Short,                NoR12,           BS(155),    BS(177)},
    {"$DIMAUNIT",       V(dimaunit),          {},                  Short,                NoR12,           BS(151),    BS(178)},
    {"$DIMFRAC",        V(dimfrac),           {},                  Short,                NoR12,           NoDwg,      BS(179)},
    {"$DIMLUNIT",       V(dimlunit),          Init(2),             Short,                NoR12,           NoDwg,      BS(180)},
    {"$DIMDSEP",        V(dimdsep),           Init(46),            Short,                NoR12,           NoDwg,      BS(181)},
    {"$DIMTMOVE",       V(dimtmove),          {},                  Short,                NoR12,           NoDwg,      BS(182)},
    {"$DIMJUST",        V(dimjust),           {},                  Short,                NoR12,           RC(143),    BS(183)},
    {"$DIMSD1",         V(dimsd1),            {},                  Byte,                 NoR12,           B(140),     B(184)},
    {"$DIMSD2",         V(dimsd2),            {},                  Byte,                 NoR12,           B(141),     B(185)},
    {"$DIMTOLJ",        V(dimtolj),           Init(1),             Short,                NoR12,           RC(142),    BS(186)},
    {"$DIMTZIN",        V(dimtzin),           {},                  Short,                NoR12,           RC(146),    BS(187)},
    {"$DIMALTZ",        V(dimaltz),           {},                  Short,                NoR12,           RC(147),    BS(188)},
    {"$DIMALTTZ",       V(dimalttz),          {},                  Short,                NoR12,           RC(148),    BS(189)},
    {"$DIMUPT",         V(dimupt),            {},                  Byte,                 NoR12,           B(145),     B(190)},
    {"$DIMFIT",         V(dimfit),            Init(3),             Short,                NoR12,           RC(144),    BS(191)},
    {"$DIMTXSTY",       V(dimtxsty),          {},                  NameIn(dimtxstyName), NoR12,           H(156),     H(192)},
    {"$DIMLDRBLK",      V(dimldrblk),         {},                  NameIn(dimldrblkName), NoR12,           NoDwg,      H(193)},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           NoDwg,      H(194)},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           NoDwg,      H(195)},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           NoDwg,      H(196)},
    {"$DIMLWD",         V(dimlwd),            Init(-2),            Short,                NoR12,           NoDwg,      BS(197)},
    {"$DIMLWE",         V(dimlwe),            Init(-2),            Short,                NoR12,           NoDwg,      BS(198)},
    {nullptr,           K(blockTableHandle),  {},                  NoDxf,                NoR12,           H(182),     H(199)},
    {nullptr,           K(layerTableHandle),  {},                  NoDxf,                NoR12,           H(183),     H(200)},
    {nullptr,           K(styleTableHandle),  {},                  NoDxf,                NoR12,           H(184),     H(201)},
    {nullptr,           K(linetypeTableHandle), {},                  NoDxf,                NoR12,           H(185),     H(202)},
    {nullptr,           K(viewTableHandle),   {},                  NoDxf,                NoR12,           H(186),     H(203)},
    {nullptr,           K(ucsTableHandle),    {},                  NoDxf,                NoR12,           H(187),     H(204)},
    {nullptr,           K(vportTableHandle),  {},                  NoDxf,                NoR12,           H(188),     H(205)},
    {nullptr,           K(appidTableHandle),  {},                  NoDxf,                NoR12,           H(189),     H(206)},
    {nullptr,           K(dimstyleTableHandle), {},                  NoDxf,                NoR12,           H(190),     H(207)},
    {nullptr,           K(vpEntityHeaderTableHandle), {},                  NoDxf,                NoR12,           H(191),     H(208)},
    {nullptr,           K(groupDictionaryHandle), {},                  NoDxf,                NoR12,           H(192),     H(209)},
    {nullptr,           K(mlineStyleDictionaryHandle), {},                  NoDxf,                NoR12,           H(193),     H(210)},
    {nullptr,           K(namedObjectsHandle), {},                  NoDxf,                NoR12,           H(194),     H(211)},
    {nullptr,           K(r2000Longs[0]),     Init(64),            NoDxf,                NoR12,           NoDwg,      BS(212)},
    {nullptr,           K(r2000Longs[1]),     Init(84),            NoDxf,                NoR12,           NoDwg,      BS(213)},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           NoDwg,      SkipT(214)},
    {nullptr,           U,                    {},                  NoDxf,                NoR12,           NoDwg,      SkipT(215)},
    {nullptr,           K(layoutDictionaryHandle), {},                  NoDxf,                NoR12,           NoDwg,      H(216)},
    {nullptr,           K(plotSettingsDictionaryHandle), {},                  NoDxf,                NoR12,           NoDwg,      H(217)},
    {nullptr,           K(plotStyleDictionaryHandle), {},                  NoDxf,                NoR12,           NoDwg,      H(218)},
    {nullptr,           K(r2000Longs[2]),     Init(106),           NoDxf,                NoR12,           NoDwg,      LwFlags(219)},
    {"$INSUNITS",       V(insunits),          Init(1),             R2000(Short),         NoR12,           NoDwg,      BS(220)},
    {nullptr,           V(plotStyleType),     {},                  NoDxf,                NoR12,           NoDwg,      BS(221)},
    {nullptr,           V(plotStyle),         {},                  NoDxf,                NoR12,           NoDwg,      PlotStyleH(222)},
    {"$FINGERPRINTGUID", V(fingerprintguid),   Init(kFingerprintGuid), R2000(Text),          NoR12,           NoDwg,      T(223)},
    {"$VERSIONGUID",    V(versionguid),       Init(kVersionGuid),  R2000(Text),          NoR12,           NoDwg,      T(224)},
    {nullptr,           K(paperSpaceBlockHandle), {},                  NoDxf,                NoR12,           H(195),     H(225)},
    {nullptr,           K(modelSpaceBlockHandle), {},                  NoDxf,                NoR12,           H(196),     H(226)},
    {nullptr,           K(bylayerLinetypeHandle), {},                  NoDxf,                NoR12,           H(197),     H(227)},
    {nullptr,           K(byblockLinetypeHandle), {},                  NoDxf,                NoR12,           H(198),     H(228)},
    {nullptr,           K(continuousLinetypeHandle), {},                  NoDxf,                NoR12,           H(199),     H(229)},
    {nullptr,           K(r2000Shorts[0]),    Init(47),            NoDxf,                NoR12,           NoDwg,      Trailing(230)},
    {nullptr,           K(r2000Shorts[1]),    Init(91),            NoDxf,                NoR12,           NoDwg,      Trailing(231)},
    {nullptr,           K(r2000Shorts[2]),    Init(4),             NoDxf,                NoR12,           NoDwg,      Trailing(232)},
    {nullptr,           K(r2000Shorts[3]),    Init(53),            NoDxf,                NoR12,           NoDwg,      Trailing(233)},
    {nullptr,           K(r2000Shorts[4]),    Init(33),            NoDxf,                NoR12,           NoDwg,      Trailing(234)},
    {nullptr,           K(r2000Shorts[5]),    Init(15),            NoDxf,                NoR12,           NoDwg,      Trailing(235)},
    {nullptr,           K(r2000Shorts[6]),    Init(8),             NoDxf,                NoR12,           NoDwg,      Trailing(236)},
    {nullptr,           K(r2000Shorts[7]),    Init(221),           NoDxf,                NoR12,           NoDwg,      Trailing(237)},
    {nullptr,           K(r2000Shorts[8]),    Init(5),             NoDxf,                NoR12,           NoDwg,      Trailing(238)},
    {nullptr,           K(r2000Shorts[9]),    Init(74),            NoDxf,                NoR12,           NoDwg,      Trailing(239)},
    {nullptr,           K(r2000Shorts[10]),   Init(43),            NoDxf,                NoR12,           NoDwg,      Trailing(240)},
    {nullptr,           K(r2000Shorts[11]),   Init(48),            NoDxf,                NoR12,           NoDwg,      Trailing(241)},
    {nullptr,           K(r2000Shorts[12]),   Init(132),           NoDxf,                NoR12,           NoDwg,      Trailing(242)},
    {nullptr,           K(r2000Shorts[13]),   Init(224),           NoDxf,                NoR12,           NoDwg,      Trailing(243)},
    {"$VIEWDIR",        V(viewdir),           Init(0.0, 0.0, 1.0), Point3,               D(569, 3),       NoDwg,      NoDwg},
    {"$GRIDUNIT",       V(gridunit),          Init(0.5, 0.5),      Point2,               D(280, 2),       NoDwg,      NoDwg},
    {"$SNAPBASE",       V(snapbase),          {},                  Point2,               D(250, 2),       NoDwg,      NoDwg},
    {"$SNAPUNIT",       V(snapunit),          Init(0.5, 0.5),      Point2,               D(234, 2),       NoDwg,      NoDwg},
    {"$VIEWCTR",        V(viewctr),           Init(7.99468, 4.5),  Point2,               D(200, 2),       NoDwg,      NoDwg},
    {"$FASTZOOM",       V(fastzoom),          {},                  Short,                S16(833),        NoDwg,      NoDwg},
    {"$GRIDMODE",       V(gridmode),          {},                  Short,                S16(278),        NoDwg,      NoDwg},
    {"$SNAPISOPAIR",    V(snapisopair),       {},                  Short,                S16(276),        NoDwg,      NoDwg},
    {"$SNAPMODE",       V(snapmode),          {},                  Short,                S16(232),        NoDwg,      NoDwg},
    {"$SNAPSTYLE",      V(snapstyle),         {},                  Short,                S16(274),        NoDwg,      NoDwg},
    {"$SNAPANG",        V(snapang),           {},                  Real,                 D(266),          NoDwg,      NoDwg},
    {"$VIEWSIZE",       V(viewsize),          Init(9.0),           Real,                 D(224),          NoDwg,      NoDwg},
    {"$USRTIMER",       U,                    {},                  Dropped,              NoR12,           NoDwg,      NoDwg},
    {"$DIMATFIT",       K(dimfit),            {},                  Short,                NoR12,           NoDwg,      NoDwg},
    {"$DWGCODEPAGE",    U,                    {},                  Dropped,              NoR12,           NoDwg,      NoDwg},
    {"$TDUCREATE",      U,                    {},                  R2000(Dropped),       NoR12,           NoDwg,      NoDwg},
    {"$TDUUPDATE",      U,                    {},                  R2000(Dropped),       NoR12,           NoDwg,      NoDwg},
    {"$CELWEIGHT",      V(celweight),         Init(-1),            R2000(Short),         NoR12,           NoDwg,      NoDwg},
    {"$LWDISPLAY",      V(lwdisplay),         {},                  R2000(Short),         NoR12,           NoDwg,      NoDwg},
    {nullptr,           V(axisMode),          {},                  NoDxf,                NoR12,           NoDwg,      NoDwg},
    {nullptr,           V(axisUnit),          {},                  NoDxf,                NoR12,           NoDwg,      NoDwg},
    {nullptr,           V(backClip),          {},                  NoDxf,                NoR12,           NoDwg,      NoDwg},
    {nullptr,           V(dimsah2),           Init(1),             NoDxf,                NoR12,           NoDwg,      NoDwg},
    {nullptr,           V(facetres),          Init(0.5),           NoDxf,                NoR12,           NoDwg,      NoDwg},
    {nullptr,           V(frontClip),         {},                  NoDxf,                NoR12,           NoDwg,      NoDwg},
    {nullptr,           V(isolines),          Init(4),             NoDxf,                NoR12,           NoDwg,      NoDwg},
    {nullptr,           V(viewLensLength),    Init(50.0),          NoDxf,                NoR12,           NoDwg,      NoDwg},
    {nullptr,           V(viewTarget),        {},                  NoDxf,                NoR12,           NoDwg,      NoDwg},
    {nullptr,           V(textQuality),       Init(50),            NoDxf,                NoR12,           NoDwg,      NoDwg},
    {nullptr,           V(ucsFollow),         {},                  NoDxf,                NoR12,           NoDwg,      NoDwg},
    {nullptr,           V(ucsIconMode),       Init(1),             NoDxf,                NoR12,           NoDwg,      NoDwg},
    {nullptr,           V(r12Value1290),      {},                  NoDxf,                S16(1290),       NoDwg,      NoDwg},
    {nullptr,           V(r12Value1589),      Init(2),             NoDxf,                S16(1589),       NoDwg,      NoDwg},
};

#undef V
#undef K
#undef U
#undef NameIn
#undef DateIn

// Any form other than kR13 yields the R2000 column, kR12 included. The callers below therefore
// deal with R12 before they ask here.
constexpr const DwgValue& DwgOf(const HeaderField& f, HeaderForm form) {
  return form == HeaderForm::kR13 ? f.r13 : f.r2000;
}

// Runs at compile time, because its result is the size of the array that OrderOf returns. It must
// pick rows by the same test as OrderOf, or slots would stay null or be overrun.
template <HeaderForm form>
constexpr size_t CountIn() {
  size_t n = 0;
  for (const HeaderField& f : kFields) {
    // For kR12 the offset column decides, for the other forms the step column. Rows without a
    // place count too, since they still take up a position in the stream.
    if (form == HeaderForm::kR12 ? f.r12.read != R12Read::kNone : DwgOf(f, form).read != DwgRead::kNone)
      ++n;
  }
  return n;
}

// The rows of a form in reading order; a step missing or taken twice
// leaves a null row, which the checks below refuse.
template <HeaderForm form>
constexpr std::array<const HeaderField*, CountIn<form>()> OrderOf() {
  // All slots start as null pointers, which is what marks a step that has not been taken yet.
  std::array<const HeaderField*, CountIn<form>()> order{};
  // R12 rows have offsets with gaps between them, so they are collected and sorted. The DWG steps
  // are dense and can index the array directly.
  if constexpr (form == HeaderForm::kR12) {
    size_t n = 0;
    for (const HeaderField& f : kFields)
      if (f.r12.read != R12Read::kNone) order[n++] = &f;
    // Sorts the collected rows by offset through insertion. The list opens with 931, 932 and 118:
    // at i = 2 the row at 118 is swapped past 932 and then past 931 and ends up in front. The
    // comparison is strict, so rows with equal offsets would keep their list order.
    for (size_t i = 1; i < n; ++i)
      for (size_t j = i; j > 0 && order[j]->r12.offset < order[j - 1]->r12.offset; --j)
        std::swap(order[j], order[j - 1]);
  } else {
    for (const HeaderField& f : kFields) {
      const DwgValue& v = DwgOf(f, form);
      // Rows that the form lacks must be passed over before the step is looked at, since their
      // step is not a position.
      if (v.read == DwgRead::kNone) continue;
      // The range is tested before the slot is looked up, as step 0 or one beyond the end would
      // index outside the array. A step already taken is refused as well. In all three cases an
      // empty array is returned, so a single bad step clears the whole order and the assertion on
      // it fails.
      if (v.step < 1 || v.step > order.size() || order[v.step - 1]) return {};
      // Steps count from 1 and slots from 0, so step 1, the first of r13Doubles, goes to slot 0.
      order[v.step - 1] = &f;
    }
  }
  return order;
}

// Has no completeness check of its own, because CountIn and the collecting loop use the same test
// and so fill each slot. The first entries are $INSBASE at 94, whose 24 bytes end at 118, then
// $PLINEGEN at 118 and $EXTMIN at 120.
constexpr auto kR12Order = OrderOf<HeaderForm::kR12>();
// Holds 199 rows, the number of its last step. A value inserted in the middle means raising the
// later R13 steps by one.
constexpr auto kR13Order = OrderOf<HeaderForm::kR13>();
// Holds 243 rows. Its numbering is independent of R13, so a change to one column leaves the other
// order alone.
constexpr auto kR2000Order = OrderOf<HeaderForm::kR2000>();

// A null slot is the only sign OrderOf gives of a bad step, so looking for one is enough. The
// length needs no check, as it is the number of rows that take part.
template <size_t N>
constexpr bool Complete(const std::array<const HeaderField*, N>& order) {
  for (const HeaderField* f : order)
    if (!f) return false;
  return true;
}
// As many steps as rows, all within range and none repeated, leaves no gap. A forgotten number
// thus shows up as a step that is too high or taken twice: with 199 rows, skipping 50 forces some
// row to 200, which OrderOf refuses.
static_assert(Complete(kR13Order), "every R13 step is taken once");
static_assert(Complete(kR2000Order), "every R2000 step is taken once");

// These are the four types that LoadInteger and StoreInteger handle, and the lists have to agree.
// A type added only here would pass the checks below and then load as 0 and be dropped on storing.
constexpr bool IsInteger(ValueType t) {
  return t == ValueType::kFlag || t == ValueType::kChar || t == ValueType::kShort || t == ValueType::kLong;
}

// Every coding fits the place it fills.
constexpr bool RowFits(const HeaderField& f) {
  const FieldPlace& p = f.place;
  // Only V rows name a record place. Both places come from the same member name in two separately
  // declared structs, so a change to one declaration that the other does not follow is caught here
  // while compiling.
  if (!f.record.empty()) {
    // Arrays must have the same length on both sides, so that a copy by elements neither runs over
    // the record's member nor leaves part of it unset.
    if (f.record.count != p.count) return false;
    const bool same = f.record.type == p.type;
    // Accepts any pair of integer types without comparing widths. Such a pair can be copied by
    // loading with LoadInteger and storing with StoreInteger, which narrows if the target is
    // smaller.
    const bool widened = IsInteger(p.type) && IsInteger(f.record.type);
    // Handles may take a different form in the record, but only in this direction: a handle in the
    // drawing and a handle reference in the record.
    const bool handle = p.type == ValueType::kHandle && f.record.type == ValueType::kHandleRef;
    if (!same && !widened && !handle) return false;
  }
  // Chooses what the DXF value really fills. For $CLAYER that is the text clayerName named by
  // NameIn, for $LTSCALE the row's own place, as its target is empty. Checking the own place of
  // $CLAYER would refuse it, being a handle.
  const FieldPlace& to = f.dxf.to.empty() ? p : f.dxf.to;
  switch (f.dxf.read) {
    // Nothing is stored in these cases, so the place does not matter and may be empty, as it is
    // for $USRTIMER.
    case DxfRead::kNone: case DxfRead::kDropped: break;
    case DxfRead::kReal: if (to.type != ValueType::kReal) return false; break;
    // The minimum of two keeps a point from being written past its member, while a longer member
    // such as viewctr passes.
    case DxfRead::kPoint2: if (to.type != ValueType::kReal || to.count < 2) return false; break;
    case DxfRead::kPoint3: if (to.type != ValueType::kReal || to.count < 3) return false; break;
    // Both integer codings may fill any integer type. A value too large for the place is not
    // caught here and would be cut down when stored.
    case DxfRead::kShort: case DxfRead::kByte: if (!IsInteger(to.type)) return false; break;
    case DxfRead::kText: if (to.type != ValueType::kText) return false; break;
    case DxfRead::kDate:
      // Checks the two halves separately. The days go to the row's own place, so p is tested
      // instead of the target chosen above, which for a date is the millisecond member. A date row
      // without DateIn fails on the second test.
      if (p.type != ValueType::kLong || f.dxf.to.type != ValueType::kLong) return false;
      break;
  }
  // R12 values go to the row's own place, so p is tested here even where the DXF value goes
  // elsewhere.
  switch (f.r12.read) {
    case R12Read::kNone: break;
    case R12Read::kDouble: case R12Read::kNonZeroDouble:
      // The offset column may ask for fewer doubles than the place holds, but not for more. D(200,
      // 2) fits the three elements of viewctr, while D(94, 3) on a member with two would be
      // refused.
      if (p.type != ValueType::kReal || p.count < f.r12.count) return false;
      break;
    case R12Read::kText: if (p.type != ValueType::kText) return false; break;
    case R12Read::kSeed: if (p.type != ValueType::kHandle) return false; break;
    // Covers the 8, 16 and 32-bit integer reads. Only the kind of place is checked, so whoever
    // writes a row must choose a member wide enough for the value.
    default: if (!IsInteger(p.type)) return false; break;
  }
  // Applies one set of rules to both DWG columns. They may use different codings for one member,
  // as $DIMTAD does with RC in R13 and BS in R2000, and each has to fit by itself.
  for (const DwgValue* v : {&f.r13, &f.r2000}) {
    // A U row has no place to compare with, so any coding is allowed; its value is consumed and
    // not stored.
    if (p.empty()) continue;
    switch (v->read) {
      // These read nothing into the place, so they put no demand on its type.
      case DwgRead::kNone: case DwgRead::kSkipH: case DwgRead::kSkipT: break;
      // The element count is left unchecked, because points and single values share the same
      // coding and the place says how many there are.
      case DwgRead::kBD: case DwgRead::kRD: if (p.type != ValueType::kReal) return false; break;
      // The names that a DXF supplies are no concern here: for rows such as $CLAYER the DWG forms
      // always fill the handle itself.
      case DwgRead::kH: case DwgRead::kPlotStyleH: if (p.type != ValueType::kHandle) return false; break;
      case DwgRead::kT: case DwgRead::kMenuT: if (p.type != ValueType::kText) return false; break;
      // The remaining codings are flags and integers, which give one value for each step. An
      // integer array therefore cannot be one row, which is why r13Longs, r2000Longs and
      // r2000Shorts are listed element by element.
      default: if (!IsInteger(p.type) || p.count != 1) return false; break;
    }
  }
  return true;
}

// Stops at the first row that does not fit. The assertion below cannot name that row, so after a
// failure look first at the rows last edited.
constexpr bool AllRowsFit() {
  for (const HeaderField& f : kFields)
    if (!RowFits(f)) return false;
  return true;
}
// Makes a mismatch between a member's type and its codings a compile error. Changing a member from
// int16_t to double, for instance, stops the build here until the row's codings are changed too.
static_assert(AllRowsFit(), "a coding does not fit its place");

}  // namespace

// Gives the rows in list order, which is no form's reading order throughout. Callers must expect
// rows without a name and rows with an empty place. The span refers to a constant array and stays
// valid for the whole run.
std::span<const HeaderField> HeaderFields() { return kFields; }

// The orders are built at compile time, so a call only picks one of three constant arrays. The
// entries point into the list itself, so a row reached here is the same object that HeaderFields
// and FindDxfField give out.
std::span<const HeaderField* const> HeaderReadOrder(HeaderForm form) {
  switch (form) {
    case HeaderForm::kR12: return kR12Order;
    case HeaderForm::kR13: return kR13Order;
    case HeaderForm::kR2000: return kR2000Order;
  }
  // Reached only with a value outside the three named forms, such as one cast from a number. The
  // span is then empty, and a loop over it reads nothing.
  return {};
}

// Takes the name with its "$" and ignores case. The name must not be null, as its first character
// is read at once; the test on that character keeps an empty name from being read past its end.
// The result points to a constant row and must not be freed.
const HeaderField* FindDxfField(const char* name) {
  // The letter after the "$" first: most rows are passed on it.
  const char first = UpperAscii(name[0] ? name[1] : 0);
  // A plain walk through the list in which the first match wins, so a name entered twice would
  // always lead to the earlier row.
  for (const HeaderField& f : kFields) {
    // The null test has to come first, because unnamed rows have no second character to read. The
    // names in the list are in upper case, so only the letter from the caller needs converting.
    // For "$clayer" that letter is C, and only rows such as $COORDS, $CMLJUST and $CLAYER go on to
    // the full comparison.
    if (!f.name || f.name[1] != first) continue;
    // Compares the whole name, the "$" included, so "CLAYER" does not match the row "$CLAYER".
    if (CompareNoCase(f.name, name) == 0) return &f;
  }
  // A null result means that the name is not in the list. That differs from a Dropped row, which
  // is found but keeps no value.
  return nullptr;
}

// Widens any of the four integer types to one, so callers can copy or write values without caring
// for the member's size. The base must be the struct the place was made for: HeaderVariables for a
// row's place and HeaderVariablesRecord for its record. Nothing here checks the index, which has
// to stay below the place's count.
int64_t LoadInteger(const void* base, const FieldPlace& place, int index) {
  const auto* p = static_cast<const char*>(base);
  switch (place.type) {
    // Flags are unsigned, so a stored byte of 255 loads as 255. The same byte in a kChar place
    // loads as -1.
    case ValueType::kFlag: return ValueAt<uint8_t>(*p, place, index);
    case ValueType::kChar: return ValueAt<int8_t>(*p, place, index);
    case ValueType::kShort: return ValueAt<int16_t>(*p, place, index);
    case ValueType::kLong: return ValueAt<int32_t>(*p, place, index);
    // Reals, texts and handles give 0, which looks just like a stored zero. Callers should look at
    // the place's type before relying on the result.
    default: return 0;
  }
}

// The counterpart of LoadInteger, with the same demands on base and index. Each case narrows the
// value to the member's width without a range check, so values have to be checked beforehand where
// it matters.
void StoreInteger(void* base, const FieldPlace& place, int index, int64_t value) {
  auto* p = static_cast<char*>(base);
  switch (place.type) {
    // Keeps the low eight bits and does not reduce the value to 0 or 1: 2 is stored as 2, but 256
    // is stored as 0, so a nonzero input can turn into a cleared flag.
    case ValueType::kFlag: ValueAt<uint8_t>(*p, place, index) = static_cast<uint8_t>(value); break;
    // Values above 127 come out negative, for example 200 is stored as -56.
    case ValueType::kChar: ValueAt<int8_t>(*p, place, index) = static_cast<int8_t>(value); break;
    // Wraps in the same way at 16 bits: 40000 is stored as -25536.
    case ValueType::kShort: ValueAt<int16_t>(*p, place, index) = static_cast<int16_t>(value); break;
    case ValueType::kLong: ValueAt<int32_t>(*p, place, index) = static_cast<int32_t>(value); break;
    // A place of another type is left untouched and the caller is not told, so this cannot be used
    // to clear a text, a handle or a real.
    default: break;
  }
}

}  // namespace tolvex
