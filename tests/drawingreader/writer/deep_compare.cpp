// Named values of the rows, blocks and entities of a reading.
#include "tests/drawingreader/writer/deep_compare.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "drawingreader/model/entity.h"

namespace deepcompare {

using namespace tolvex;

namespace {

// Accepts null and gives an empty string for it, so the result of a name lookup can be passed
// straight in. Used for the names that key or label values, so that two readings that differ only
// in letter case still pair up.
std::string Upper(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out) c = UpperAscii(c);
  return out;
}

// Turns fields into Value records under a current label. At sets the label, and each later N, P or
// T copies it into what it appends, so At must come before the first field of a new row, block or
// entity. The vector belongs to the caller and must outlive the collector.
class Collector {
 public:
  explicit Collector(std::vector<Value>* out) : out_(out) {}
  void At(std::string where, std::string kind) {
    where_ = std::move(where);
    kind_ = std::move(kind);
  }
  void N(const std::string& field, double v) { out_->push_back({where_, kind_, field, v, "", false}); }
  // Splits a point into one number per axis, so a difference names the axis: "centre" with n = 2
  // gives centre.x and centre.y. n may be at most 3, as the suffix is picked from "xyz".
  void P(const std::string& field, const double* p, int n) {
    for (int i = 0; i < n; ++i) N(field + "." + "xyz"[i], p[i]);
  }
  // Texts: a null text reads back as the empty one.
  void T(const std::string& field, const char* s) { out_->push_back({where_, kind_, field, 0.0, s ? s : "", true}); }

 private:
  std::vector<Value>* out_;
  std::string where_, kind_;
};

// The result goes both into the label that pairs rows and into the reported kind, so two kinds
// that fell to OTHER would share a label prefix.
const char* KindName(TableKind k) {
  switch (k) {
    case TableKind::kLayer: return "LAYER";
    case TableKind::kLinetype: return "LTYPE";
    case TableKind::kUcs: return "UCS";
    case TableKind::kView: return "VIEW";
    case TableKind::kVport: return "VPORT";
    case TableKind::kDimStyle: return "DIMSTYLE";
    case TableKind::kAppid: return "APPID";
    case TableKind::kStyle: return "STYLE";
    case TableKind::kMlineStyle: return "MLINESTYLE";
    case TableKind::kLayout: return "LAYOUT";
    default: return "OTHER";
  }
}

// Emits the flags of any row, then the fields of its kind; a kind without a case, such as APPID,
// gives the flags alone. The casts are static, so row.kind must match the object's real type.
// References to other rows go out as names, because handles and indices may be numbered
// differently in the two sessions.
void Row(DrawingSession& d, const TableRecordObject& row, Collector& c) {
  c.N("flags", row.flags);
  switch (row.kind) {
    case TableKind::kLayer: {
      const auto& r = static_cast<const LayerRow&>(row);
      c.N("colour", r.colour);
      c.T("linetype", d.linetypes.NameOfHandle(r.linetype));
      c.N("plotFlag", r.plotFlag);
      c.N("lineweight", r.lineweight);
      break;
    }
    case TableKind::kLinetype: {
      const auto& r = static_cast<const LinetypeRow&>(row);
      c.T("description", r.description);
      c.N("alignment", r.alignment);
      c.N("dashCount", r.dashCount);
      c.N("patternLength", r.patternLength);
      // A row may carry a dash count without a dash array. The count is still emitted above, and
      // the null test keeps the loop from reading through the missing array.
      for (int i = 0; r.dashes && i < r.dashCount; ++i) {
        const std::string k = "dash" + std::to_string(i) + ".";
        const LinetypeDash& x = r.dashes[i];
        c.N(k + "length", x.length);
        c.N(k + "flags", x.flags);
        c.N(k + "shapeNumber", x.shapeNumber);
        c.N(k + "scale", x.scale);
        c.N(k + "rotation", x.rotation);
        c.N(k + "offsetX", x.offsetX);
        c.N(k + "offsetY", x.offsetY);
      }
      break;
    }
    case TableKind::kStyle: {
      const auto& r = static_cast<const StyleRow&>(row);
      c.N("fixedHeight", r.fixedHeight);
      c.N("widthFactor", r.widthFactor);
      c.N("obliqueAngle", r.obliqueAngle);
      c.N("generationFlags", r.generationFlags);
      c.N("lastHeight", r.lastHeight);
      c.T("fontFile", r.fontFile);
      c.T("bigFontFile", r.bigFontFile);
      break;
    }
    case TableKind::kView: {
      const auto& r = static_cast<const ViewRow&>(row);
      c.N("height", r.height);
      c.N("width", r.width);
      c.P("centre", r.centre, 2);
      c.P("direction", r.direction, 3);
      c.P("target", r.target, 3);
      c.N("lensLength", r.lensLength);
      c.N("frontClip", r.frontClip);
      c.N("backClip", r.backClip);
      c.N("twistAngle", r.twist);
      c.N("viewMode", r.viewMode);
      break;
    }
    case TableKind::kUcs: {
      const auto& r = static_cast<const UcsRow&>(row);
      c.P("origin", r.origin, 3);
      c.P("xAxis", r.xAxis, 3);
      c.P("yAxis", r.yAxis, 3);
      break;
    }
    case TableKind::kVport: {
      const auto& r = static_cast<const VportRow&>(row);
      c.P("lowerLeft", r.lowerLeft, 2);
      c.P("upperRight", r.upperRight, 2);
      c.P("centre", r.centre, 2);
      c.P("snapBase", r.snapBase, 2);
      c.P("snapSpacing", r.snapSpacing, 2);
      c.P("gridSpacing", r.gridSpacing, 2);
      c.P("direction", r.direction, 3);
      c.P("target", r.target, 3);
      c.N("height", r.height);
      c.N("aspectRatio", r.aspectRatio);
      c.N("lensLength", r.lensLength);
      c.N("frontClip", r.frontClip);
      c.N("backClip", r.backClip);
      c.N("snapAngle", r.snapRotation);
      c.N("twistAngle", r.twist);
      // The first element spells out its pair type because the element type of the list is deduced
      // from it; the plain braces after it then convert to that type.
      for (const auto& [name, v] : {std::pair<const char*, int32_t>{"viewMode", r.viewMode},
                                    {"circleZoom", r.circleZoom}, {"fastZoom", r.fastZoom}, {"ucsIcon", r.ucsIcon},
                                    {"snapOn", r.snapOn}, {"gridOn", r.gridOn}, {"snapStyle", r.snapStyle},
                                    {"snapIsopair", r.snapIsopair}})
        c.N(name, v);
      // These fields are emitted for version 15 sessions only. If one of two compared sessions is
      // of that version and the other is not, CompareDeep reports them as present on one side.
      if (d.dxfVersion == 15) {
        c.N("renderMode", r.renderMode);
        c.N("ucsPerViewport", r.ucsPerViewport);
        c.P("ucsOrigin", r.ucsOrigin, 3);
        c.P("ucsXAxis", r.ucsXAxis, 3);
        c.P("ucsYAxis", r.ucsYAxis, 3);
        c.N("orthoType", r.orthoType);
        c.N("elevation", r.elevation);
      }
      break;
    }
    case TableKind::kDimStyle: {
      const auto& r = static_cast<const DimStyleRow&>(row);
      c.T("dimpost", r.dimpost);
      c.T("dimapost", r.dimapost);
      c.T("dimblk", r.dimblk);
      c.T("dimblk1", r.dimblk1);
      c.T("dimblk2", r.dimblk2);
      // Named by position to keep the list short: real0 is dimscale, real9 is dimtxt and real16 is
      // dimgap. Inserting a value in the middle renames all that follow, which changes how reports
      // read and which field name the tolerance lookup gets.
      const double reals[] = {r.dimscale, r.dimasz, r.dimexo, r.dimdli, r.dimexe, r.dimrnd, r.dimdle, r.dimtp,
                              r.dimtm, r.dimtxt, r.dimcen, r.dimtsz, r.dimaltf, r.dimlfac, r.dimtvp, r.dimtfac,
                              r.dimgap};
      for (size_t i = 0; i < std::size(reals); ++i) c.N("real" + std::to_string(i), reals[i]);
      // Numbered like the reals: int0 is dimtol, int17 is dimunit and int29 is dimupt.
      const int32_t ints[] = {r.dimtol, r.dimlim, r.dimtih, r.dimtoh, r.dimse1, r.dimse2, r.dimtad, r.dimzin,
                              r.dimalt, r.dimaltd, r.dimtofl, r.dimsah, r.dimtix, r.dimsoxd, r.dimclrd, r.dimclre,
                              r.dimclrt, r.dimunit, r.dimdec, r.dimtdec, r.dimaltu, r.dimalttd, r.dimaunit,
                              r.dimsd1, r.dimsd2, r.dimtolj, r.dimtzin, r.dimaltz, r.dimalttz, r.dimupt};
      for (size_t i = 0; i < std::size(ints); ++i) c.N("int" + std::to_string(i), ints[i]);
      c.N("dimfrac", r.dimfrac);
      c.N("dimlunit", r.dimlunit);
      c.N("dimdsep", r.dimdsep);
      c.N("dimtmove", r.dimtmove);
      c.N("dimjust", r.dimjust);
      // A zero text style handle counts as the first row of the style table, so a reading that
      // leaves the reference unset equals one that names that first style. With an empty style
      // table the zero handle goes to the lookup as it is, since there is no row 0 to take.
      c.T("dimtxsty", d.styles.NameOfHandle(HandleIsZero(r.dimtxsty) && d.styles.count() ? d.styles.row(0)->handle
                                                                                         : r.dimtxsty));
      break;
    }
    case TableKind::kMlineStyle: {
      const auto& r = static_cast<const MlineStyleRow&>(row);
      c.T("description", r.description);
      c.N("fillColour", r.fillColour);
      c.N("startAngle", r.startAngle);
      c.N("endAngle", r.endAngle);
      c.N("elementCount", r.elementCount);
      for (int32_t i = 0; r.elements && i < r.elementCount; ++i) {
        const std::string k = "element" + std::to_string(i) + ".";
        c.N(k + "offset", r.elements[i].offset);
        c.N(k + "colour", r.elements[i].colour);
        // A negative index stands for no linetype row and must not reach row(). It comes out as an
        // empty text, the same as a row that the table does not return.
        const TableRecordObject* lt = r.elements[i].linetypeIndex >= 0 ? d.linetypes.row(r.elements[i].linetypeIndex)
                                                                       : nullptr;
        c.T(k + "linetype", lt ? lt->name : nullptr);
      }
      break;
    }
    case TableKind::kLayout: {
      const auto& r = static_cast<const LayoutRow&>(row);
      c.T("layoutName", r.layoutName);
      c.N("layoutFlags", r.layoutFlags);
      c.N("tabOrder", r.tabOrder);
      c.N("ucsOrthoType", r.ucsOrthoType);
      c.P("limitsMin", r.limitsMin, 2);
      c.P("limitsMax", r.limitsMax, 2);
      c.P("insertionBase", r.insertionBase, 3);
      c.P("extentsMin", r.extentsMin, 3);
      c.P("extentsMax", r.extentsMax, 3);
      c.P("ucsOrigin", r.ucsOrigin, 3);
      c.P("ucsXAxis", r.ucsXAxis, 3);
      c.P("ucsYAxis", r.ucsYAxis, 3);
      c.N("elevation", r.elevation);
      // The block is compared by its upper-case name, not its handle. A handle that finds no block
      // gives an empty text instead of a read through null.
      const BlockRecordObject* b = d.blockList.FindByHandle(r.paperSpaceBlock);
      c.T("paperSpaceBlock", b ? Upper(b->name).c_str() : nullptr);
      // The plot settings.
      c.T("plot.pageSetupName", r.pageSetupName);
      c.T("plot.printerName", r.printerName);
      c.T("plot.paperSize", r.paperSize);
      c.T("plot.plotView", r.plotView);
      c.T("plot.styleSheet", r.styleSheet);
      // Numbers and integer codes share one array of doubles, numbered by position: plot.value0 to
      // plot.value3 are the margins, plot.value14 is the scale factor, and plot.value17 to
      // plot.value21 are the converted integers from plotLayoutFlags to scaleType.
      const double plot[] = {r.leftMargin, r.bottomMargin, r.rightMargin, r.topMargin, r.paperWidth,
                             r.paperHeight, r.plotOrigin[0], r.plotOrigin[1], r.windowLowerLeft[0],
                             r.windowLowerLeft[1], r.windowUpperRight[0], r.windowUpperRight[1],
                             r.scaleNumerator, r.scaleDenominator, r.scaleFactor, r.paperImageOrigin[0],
                             r.paperImageOrigin[1], double(r.plotLayoutFlags), double(r.paperUnits),
                             double(r.plotRotation), double(r.plotType), double(r.scaleType)};
      for (size_t i = 0; i < std::size(plot); ++i) c.N("plot.value" + std::to_string(i), plot[i]);
      break;
    }
    default: break;
  }
}

}  // namespace

// Labels each row by table and upper-case name, for example "table LAYER PARTS", and not by its
// index. Two readings that hold the same rows in a different order therefore still give the same
// keys.
std::vector<Value> RowValues(DrawingSession& d) {
  std::vector<Value> out;
  Collector c(&out);
  for (SymbolTable* t : {&d.vports, &d.linetypes, &d.layers, &d.styles, &d.views, &d.ucss, &d.appids, &d.dimStyles,
                         &d.mlineStyles, &d.layouts}) {
    for (int32_t i = 0; i < t->count(); ++i) {
      const TableRecordObject& row = *t->row(i);
      c.At("table " + std::string(KindName(t->kind())) + " " + Upper(row.name), KindName(t->kind()));
      Row(d, row, c);
    }
  }
  return out;
}

// Works from the block list alone and takes the number of entities, not the entities themselves;
// EntityValues walks those. The preview likewise enters only as its number of chunks.
std::vector<Value> BlockValues(DrawingSession& d) {
  std::vector<Value> out;
  Collector c(&out);
  for (const BlockRecordObject* b : d.blockList.blocks) {
    c.At("block " + Upper(b->name), "block");
    c.N("flags", b->flags);
    c.P("basePoint", b->basePoint, 3);
    c.N("entityCount", b->entityCount);
    c.T("xrefPath", b->xrefPath);
    c.N("previewChunks", b->previewChunkCount);
  }
  return out;
}

namespace {

// The fields shared by all entity types. Layer and linetype are resolved to names through this
// session's own tables and put in upper case, so neither handle numbering nor letter case makes a
// difference.
void EntityHead(DrawingSession& d, const EntityObject& e, Collector& c) {
  c.T("layer", Upper(d.layers.NameOfHandle(e.layer)).c_str());
  c.T("linetype", Upper(d.linetypes.NameOfHandle(e.linetype)).c_str());
  c.N("colour", e.colour);
  c.N("linetypeScale", e.linetypeScale);
  c.N("thickness", e.thickness);
  c.N("invisible", e.invisible);
  c.N("lineweight", e.lineweight);
  c.P("extrusion", e.extrusion, 3);
}

// The fields the walk leaves out, of the kinds that have them.
void EntityOwn(DrawingSession& d, const EntityObject& e, Collector& c) {
  // The type code decides the cast, so a case may only name types that really derive from the
  // class it casts to; codes 5, 10 and 11 share the text class. A type without a case adds nothing
  // here and is still covered by its head and extended data.
  switch (e.TypeCode()) {
    case 5: case 10: case 11: {
      const auto& t = static_cast<const TextLikeEntity&>(e);
      c.T("text", t.text);
      c.N("widthFactor", t.widthFactor);
      c.N("oblique", t.oblique);
      // Packs both alignments into one number: hjust 2 with vjust 3 gives 203. The pair stays
      // unambiguous while vjust is between 0 and 99.
      c.N("justification", t.hjust * 100 + t.vjust);
      c.T("style", Upper(d.styles.NameOfHandle(t.style)).c_str());
      break;
    }
    case 9: {
      const auto& i = static_cast<const InsertEntity&>(e);
      c.N("attribsFollow", i.attribsFollow);
      // Packs the insert's grid the same way: 4 columns and 3 rows give 4003. Row counts of 1000
      // and more would run into the column part.
      c.N("grid", i.columns * 1000 + i.rows);
      break;
    }
    case 15: {
      const auto& m = static_cast<const DimensionEntity&>(e);
      c.N("kind", m.kind);
      c.T("userText", m.userText);
      c.T("style", Upper(d.dimStyles.NameOfHandle(m.style)).c_str());
      break;
    }
    case 16: {
      const auto& v = static_cast<const ViewportEntity&>(e);
      c.N("status", v.status);
      c.N("id", v.id);
      c.N("viewHeight", v.viewHeight);
      c.P("viewCentre", v.viewCentre, 2);
      c.P("direction", v.direction, 3);
      c.P("target", v.target, 3);
      c.N("lensLength", v.lensLength);
      c.N("statusFlags", v.statusFlags);
      c.N("frozenCount", v.frozenCount);
      break;
    }
    case 18: {
      const auto& s = static_cast<const SplineEntity&>(e);
      c.N("flags", s.flags);
      c.N("degree", s.degree);
      c.N("weighted", s.weighted);
      break;
    }
    case 21: {
      const auto& m = static_cast<const MtextEntity&>(e);
      c.T("text", m.text);
      c.N("attachment", m.attachment);
      c.N("rotation", m.rotation);
      break;
    }
    case 22: {
      const auto& l = static_cast<const LeaderEntity&>(e);
      c.N("arrowhead", l.arrowhead);
      c.N("pathType", l.pathType);
      c.N("creation", l.creation);
      c.N("hooklineDirection", l.hooklineDirection);
      c.N("hookline", l.hookline);
      c.N("textHeight", l.textHeight);
      c.N("textWidth", l.textWidth);
      break;
    }
    case 23: c.T("text", static_cast<const ToleranceEntity&>(e).text); break;
    case 24: {
      const auto& m = static_cast<const MlineEntity&>(e);
      c.N("justification", m.justification);
      c.N("flags", m.flags);
      c.N("lineCount", m.lineCount);
      c.T("style", Upper(d.mlineStyles.NameOfHandle(m.style)).c_str());
      break;
    }
    case 25: {
      const auto& l = static_cast<const LwpolylineEntity&>(e);
      c.N("flags", l.flags);
      c.N("widthCount", l.widthCount);
      break;
    }
    case 26: {
      const auto& h = static_cast<const HatchEntity&>(e);
      c.T("pattern", h.patternName);
      c.N("solidFill", h.solidFill);
      c.N("associative", h.associative);
      c.N("hatchStyle", h.hatchStyle);
      c.N("patternType", h.patternType);
      c.N("patternAngle", h.patternAngle);
      c.N("patternScale", h.patternScale);
      c.N("patternLineCount", h.patternLineCount);
      break;
    }
    default: break;
  }
}

// The entity's extended data, item by item, as the cursor hands it out.
void ExtendedData(DrawingSession& d, EntityObject& e, Collector& c) {
  // The cursor is the session's own, not a local one, so this call moves it away from whatever
  // entity it was on. Reset has to bind it to this entity before the first application is asked
  // for.
  EedCursor& cursor = d.eedCursor;
  cursor.Reset(&e);
  EedRecord r;
  std::memset(&r, 0, sizeof r);
  int item = 0;
  // The outer loop steps through applications and the inner one through the data of the current
  // application. One counter numbers both: an application with two 1070 items gives eed0.1001,
  // eed1.1070 and eed2.1070, and the next application starts at eed3.1001. The number keeps
  // repeated groups apart, and the group in the key makes a changed type show as a missing key.
  for (int32_t app = cursor.FirstApplication(d, &r); app == CDB_OK; app = cursor.NextApplication(d, &r)) {
    c.T("eed" + std::to_string(item++) + ".1001", r.value.text);
    for (int32_t rc = cursor.FirstData(d, &r); rc == CDB_OK; rc = cursor.NextData(d, &r)) {
      const std::string k = "eed" + std::to_string(item++) + "." + std::to_string(r.group);
      switch (r.group) {
        case 1004: {
          std::string hex;
          // The bytes are joined as decimal numbers, each followed by a comma, so 1 and 16 give
          // "1,16,". At most 254 bytes are taken, whatever the count says.
          for (int i = 0; i < r.value.binary.count && i < 254; ++i) hex += std::to_string(r.value.binary.bytes[i]) + ",";
          c.T(k, hex.c_str());
          break;
        }
        case 1010: case 1011: case 1012: case 1013: c.P(k, r.value.point, 3); break;
        case 1040: case 1041: case 1042: c.N(k, r.value.real); break;
        case 1070: c.N(k, r.value.int16Value); break;
        case 1071: c.N(k, r.value.int32Value); break;
        default: c.T(k, r.value.text); break;
      }
    }
  }
  // Emitted even when it is 0, so an entity without extended data still has a value to set against
  // one that has some.
  c.N("eedItems", item);
}

}  // namespace

// The label is the fixed word "entity", without block, handle or position. Two entities from
// different places thus give matching labels and can be compared with each other directly.
std::vector<Value> OneEntityValues(DrawingSession& d, EntityObject& e) {
  std::vector<Value> out;
  Collector c(&out);
  c.At("entity", "TYPE" + std::to_string(e.TypeCode()));
  EntityHead(d, e, c);
  EntityOwn(d, e, c);
  ExtendedData(d, e, c);
  return out;
}

// As with a single entity, the label leaves out what identifies the row. The row's name is not
// among the values either, so two rows that differ only in name give equal lists.
std::vector<Value> OneRowValues(DrawingSession& d, const TableRecordObject& row) {
  std::vector<Value> out;
  Collector c(&out);
  c.At("row", KindName(row.kind));
  Row(d, row, c);
  return out;
}

// Walks the entity chains of model space, paper space and each listed block. byHandle chooses what
// identifies an entity within its chain, and both readings of a comparison must use the same
// choice or no entity labels will match.
std::vector<Value> EntityValues(DrawingSession& d, bool byHandle) {
  std::vector<Value> out;
  Collector c(&out);
  // Follows the next links from e; a null first entity adds nothing. The index starts again at 0
  // for each chain, which is why the label also needs the name of the place.
  auto chain = [&](const std::string& where, EntityObject* e) {
    int index = 0;
    for (; e; e = e->next, ++index) {
      // A 64-bit handle needs at most 16 hex digits and the closing zero, so 32 characters are
      // enough.
      char handle[32];
      std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(HandleValue(e->handle)));
      // Gives "entity model 2A" by handle or "entity model #3" by position. By position, one extra
      // entity moves the label of all that follow it in the chain, so a single insertion can show
      // up as many differences.
      c.At("entity " + where + (byHandle ? std::string(" ") + handle : " #" + std::to_string(index)),
           "TYPE" + std::to_string(e->TypeCode()));
      EntityHead(d, *e, c);
      EntityOwn(d, *e, c);
      ExtendedData(d, *e, c);
    }
  };
  chain("model", d.blockList.modelSpace.firstEntity);
  chain("paper", d.blockList.paperSpace.firstEntity);
  for (const BlockRecordObject* b : d.blockList.blocks) chain("block " + Upper(b->name), b->firstEntity);
  return out;
}

// The rows, blocks and entity fields of both readings, value by value.
void CompareDeep(const std::string& drawing, DrawingSession& a, DrawingSession& b, bool byHandle,
                 const drawingcompare::Tolerance& tolerance, drawingcompare::Checker& check) {
  using drawingcompare::Number;
  using drawingcompare::SameNumber;
  // Collects all values of one session into a map keyed by label and field, which makes the
  // comparison independent of the order in which they were collected.
  auto all = [byHandle](DrawingSession& d) {
    std::vector<Value> v = RowValues(d);
    for (std::vector<Value> w : {BlockValues(d), EntityValues(d, byHandle)})
      v.insert(v.end(), w.begin(), w.end());
    std::map<std::string, Value> out;
    // The key string is complete before emplace runs, and std::move only passes a reference, so
    // x.where is still intact when the key is built. emplace keeps the first value of a repeated
    // key, so of two rows whose names differ only in case the earlier one counts.
    for (Value& x : v) out.emplace(x.where + " " + x.field, std::move(x));
    return out;
  };
  const std::map<std::string, Value> x = all(a), y = all(b);
  // The first word of the label becomes the area of the report: "table LAYER PARTS" gives "table".
  // The full label goes at the end of the detail, so the exact place is not lost.
  auto report = [&](const Value& v, const std::string& detail) {
    check.Report({drawing, v.where.substr(0, v.where.find(' ')), v.kind, v.field, detail + " at " + v.where});
  };
  // This pass handles keys missing from b and keys with differing values; the pass after it looks
  // only for keys missing from a. Each difference is therefore reported once. The messages treat a
  // as the reading and b as the written file, so the arguments must not be swapped.
  for (const auto& [key, v] : x) {
    auto it = y.find(key);
    if (it == y.end()) {
      report(v, "only in the reading");
      continue;
    }
    const Value& w = it->second;
    // Texts must match exactly, while numbers may differ by the relative tolerance that applies to
    // their field name.
    if (v.isText ? v.text != w.text : !SameNumber(v.number, w.number, tolerance.RelativeFor(v.field)))
      report(v, "read " + (v.isText ? v.text : Number(v.number)) + ", written " + (w.isText ? w.text : Number(w.number)));
  }
  for (const auto& [key, w] : y)
    if (!x.count(key)) report(w, "only in the written file's reading");
}

}  // namespace deepcompare
