// camdrive drawing-dump FILE: reads a DWG or DXF drawing through the
// drawing-file reader's exported functions and prints what it read, one
// item per line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "camdrive/camdrive.h"
#include "drawingreader/tolvex.h"
#include "platform/format.h"

namespace camdrive {
namespace {

using vorplex::StrFormat;

// The low half is padded to eight digits when there is a high half, so the two read as one number:
// high 1 and low 2A give 10000002A, where unpadded digits would give 12A. A null handle prints as
// a bare dash.
std::string Hex(const DwgHandle* h) {
  if (!h) return "-";
  if (h->high) return StrFormat("%X%08X", h->high, h->low);
  return StrFormat("%X", h->low);
}

// Seventeen significant digits are enough to get the same double back from the text, at the price
// of forms such as 0.10000000000000001 for 0.1.
std::string Num(double v) { return StrFormat("%.17g", v); }

// Reads three doubles, so it must not be given a two-number field; those are printed with two Num
// calls by the callers.
std::string Point(const double* p) { return Num(p[0]) + "," + Num(p[1]) + "," + Num(p[2]); }

// A null string gives a bare dash and an empty one gives a pair of quotes, so the two can be told
// apart. Quotes and backslashes get a backslash in front, so a quote inside the text cannot be
// taken for its end.
std::string Text(const char* s) {
  if (!s) return "-";
  std::string out = "\"";
  for (const char* c = s; *c; ++c) {
    if (*c == '"' || *c == '\\') out += '\\';
    // A raw newline would break the rule of one item per line, so it is written as a backslash and
    // an n, and the continue keeps the byte itself out.
    if (*c == '\n') {
      out += "\\n";
      continue;
    }
    out += *c;
  }
  return out + "\"";
}

// The reader's types up to HATCH by name; the rest as OTHER.
const char* TypeName(int16_t type) { return type >= 1 && type <= 26 ? DrawingTypeName(type) : "OTHER"; }

// Prints one open drawing. Entities walks a block and hands the records to Entity, which writes
// the common fields and lets Tail add those of the type; Header, Layers, Tables and Blocks can be
// called in any order as far as this class's own state goes. The slot and the stream belong to the
// caller and must stay open while the object is in use.
class Dumper {
 public:
  Dumper(int32_t slot, FILE* out) : slot_(slot), out_(out) {}

  // Found names come out in quotes and unresolved handles as # with the hex digits, so a layer
  // named 2A ("2A") differs from a handle 2A that has no record (#2A).
  std::string LayerName(const DwgHandle* h) {
    if (!h) return "-";
    LayerTableRecord layer;
    std::memset(&layer, 0, sizeof layer);
    if (CDBGetLayerTable(slot_, h, &layer) != 0 || !layer.name) return "#" + Hex(h);
    return Text(layer.name);
  }

  // Unlike LayerName, a null handle is not a case of its own here: the test stops before the
  // lookup and the result is "#-".
  std::string BlockName(const DwgHandle* h) {
    BlockTableRecord b;
    std::memset(&b, 0, sizeof b);
    if (!h || CDBGetBlockTable(slot_, h, &b) != 0 || !b.name) return "#" + Hex(h);
    return Text(b.name);
  }

  // The fields of the record's own type.
  std::string Tail(const DxfEntityRecord& r) {
    // The type number decides which member of the record is read, so a case must touch only the
    // member that goes with its type. Numbers without a case give an empty string, and the line
    // then ends after the common fields.
    switch (r.type) {
      case 1: return "start=" + Point(r.line.start) + " end=" + Point(r.line.end);
      case 2: return "point=" + Point(r.point.point) + " angle=" + Num(r.point.xAxisAngle);
      case 3: return "centre=" + Point(r.circle.centre) + " radius=" + Num(r.circle.radius);
      case 4:
        return "insert=" + Point(r.shape.insertion) + " size=" + Num(r.shape.size) +
               " rotation=" + Num(r.shape.rotation) + " width=" + Num(r.shape.widthFactor) +
               " oblique=" + Num(r.shape.oblique);
      case 5:
        return "insert=" + Point(r.text.insertion) + " align=" + Point(r.text.alignment) +
               " height=" + Num(r.text.height) + " rotation=" + Num(r.text.rotation) +
               " width=" + Num(r.text.widthFactor) + " oblique=" + Num(r.text.oblique) +
               StrFormat(" generation=%d hjust=%d vjust=%d", r.text.generation, r.text.hjust, r.text.vjust) +
               " style=" + Hex(r.text.style) + " text=" + Text(r.text.text);
      case 6:
        return "centre=" + Point(r.arc.centre) + " radius=" + Num(r.arc.radius) +
               " start=" + Num(r.arc.startAngle) + " end=" + Num(r.arc.endAngle);
      // These three types share the four-corner layout, printed as 1= to 4=; only type 14 has the
      // edge flags added.
      case 7:
      case 8:
      case 14: {
        std::string s;
        for (int i = 0; i < 4; ++i) s += StrFormat("%s%d=", i ? " " : "", i + 1) + Point(r.face.corners[i]);
        if (r.type == 14) s += StrFormat(" edges=%d", r.face.invisibleEdges);
        return s;
      }
      case 9:
        return "block=" + BlockName(r.insert.block) + " insert=" + Point(r.insert.insertion) +
               " scale=" + Point(r.insert.scale) + " rotation=" + Num(r.insert.rotation) +
               StrFormat(" columns=%d rows=%d", r.insert.columns, r.insert.rows) +
               " spacing=" + Num(r.insert.columnSpacing) + "," + Num(r.insert.rowSpacing) +
               StrFormat(" attribs=%d", r.insert.attribsFollow);
      case 10:
        return "insert=" + Point(r.attdef.insertion) + " height=" + Num(r.attdef.height) +
               StrFormat(" flags=%d length=%d", r.attdef.flags, r.attdef.fieldLength) +
               " tag=" + Text(r.attdef.tag) + " prompt=" + Text(r.attdef.prompt) +
               " value=" + Text(r.attdef.value);
      case 11:
        return "insert=" + Point(r.attrib.insertion) + " height=" + Num(r.attrib.height) +
               StrFormat(" flags=%d length=%d", r.attrib.flags, r.attrib.fieldLength) +
               " tag=" + Text(r.attrib.tag) + " value=" + Text(r.attrib.value);
      // Only the third number of the polyline's point is printed, as its elevation. The vertices
      // are not part of this record; Entities has them written on lines of their own.
      case 12:
        return StrFormat("kind=%d flags=%d vertices=%d", r.polyline.kind, r.polyline.flags,
                         r.polyline.hasVertices) +
               " elevation=" + Num(r.polyline.point[2]) + " widths=" + Num(r.polyline.startWidth) +
               "," + Num(r.polyline.endWidth);
      case 13:
        return StrFormat("kind=%d flags=%d", r.vertex.kind, r.vertex.flags) + " point=" +
               Point(r.vertex.point) + " widths=" + Num(r.vertex.startWidth) + "," +
               Num(r.vertex.endWidth) + " bulge=" + Num(r.vertex.bulge) +
               StrFormat(" index=%d,%d,%d,%d", r.vertex.index[0], r.vertex.index[1],
                         r.vertex.index[2], r.vertex.index[3]);
      case 15: {
        std::string s = StrFormat("kind=%d flags=%d", r.dimension.dimensionType, r.dimension.flags) +
                        " block=" + BlockName(r.dimension.block) + " measurement=" + Num(r.dimension.measurement) +
                        " text=" + Text(r.dimension.text);
        // The labels follow the DXF group codes of the points, from p10 for i = 0 to p16 for i =
        // 6.
        for (int i = 0; i < 7; ++i) s += StrFormat(" p%d=", 10 + i) + Point(r.dimension.points[i]);
        return s;
      }
      case 17:
        return "centre=" + Point(r.ellipse.centre) + " major=" + Point(r.ellipse.majorAxis) +
               " ratio=" + Num(r.ellipse.ratio) + " start=" + Num(r.ellipse.startParameter) +
               " end=" + Num(r.ellipse.endParameter);
      case 19:
      case 20: return "base=" + Point(r.ray.base) + " direction=" + Point(r.ray.direction);
      case 18: {
        std::string s = StrFormat("flags=%d degree=%d kind=%d knots=%d control=%d fit=%d weighted=%d", r.spline.flags,
                                  r.spline.degree, r.spline.kind, r.spline.knotCount, r.spline.controlCount,
                                  r.spline.fitCount, r.spline.weighted);
        s += " points=";
        // The control points lie in one flat array of x, y, z, so point 2 starts at index 6. The
        // pointer is tested in the loop condition, so a null array leaves the list empty while the
        // count above still shows what the record states.
        for (int i = 0; r.spline.controlPoints && i < r.spline.controlCount; ++i)
          s += (i ? ";" : "") + Point(r.spline.controlPoints + 3 * i);
        s += " fitpoints=";
        for (int i = 0; r.spline.fitPoints && i < r.spline.fitCount; ++i)
          s += (i ? ";" : "") + Point(r.spline.fitPoints + 3 * i);
        return s;
      }
      case 21:
        return "insert=" + Point(r.mtext.insertion) + " xaxis=" + Point(r.mtext.xAxis) +
               " height=" + Num(r.mtext.height) + " width=" + Num(r.mtext.width) +
               StrFormat(" attachment=%d", r.mtext.attachment) + " text=" + Text(r.mtext.text);
      // The vertices are x, y pairs, so vertex 3 is at indexes 6 and 7; the height they share is
      // the elevation. The bulges have a count of their own, so they are printed as a separate
      // list and not beside the vertices.
      case 25: {
        std::string s = StrFormat("flags=%d count=%d", r.lwpolyline.flags, r.lwpolyline.vertexCount) +
                        " width=" + Num(r.lwpolyline.constantWidth) + " elevation=" + Num(r.lwpolyline.elevation) +
                        " points=";
        for (int32_t i = 0; r.lwpolyline.vertices && i < r.lwpolyline.vertexCount; ++i)
          s += (i ? ";" : "") + Num(r.lwpolyline.vertices[2 * i]) + "," + Num(r.lwpolyline.vertices[2 * i + 1]);
        s += " bulges=";
        for (int32_t i = 0; r.lwpolyline.bulges && i < r.lwpolyline.bulgeCount; ++i)
          s += (i ? ";" : "") + Num(r.lwpolyline.bulges[i]);
        return s;
      }
      case 16:
        return "centre=" + Point(r.viewport.centre) + " size=" + Num(r.viewport.width) + "," +
               Num(r.viewport.height) + StrFormat(" id=%d status=%d flags=%d", r.viewport.id, r.viewport.status,
                                                  r.viewport.statusFlags) +
               " viewcentre=" + Num(r.viewport.viewCentre[0]) + "," + Num(r.viewport.viewCentre[1]) +
               " viewheight=" + Num(r.viewport.viewHeight) + " target=" + Point(r.viewport.target) +
               " direction=" + Point(r.viewport.direction) + " twist=" + Num(r.viewport.twist) +
               StrFormat(" frozen=%d", r.viewport.frozenCount);
      case 22: {
        std::string s = StrFormat("path=%d arrow=%d creation=%d hookline=%d,%d colour=%d", r.leader.pathType,
                                  r.leader.arrowhead, r.leader.creation, r.leader.hookline,
                                  r.leader.hooklineDirection, r.leader.colour) +
                        " style=" + Hex(r.leader.style) + " direction=" + Point(r.leader.horizontalDirection) +
                        " size=" + Num(r.leader.textHeight) + "," + Num(r.leader.textWidth) +
                        StrFormat(" count=%d points=", r.leader.vertexCount);
        for (int i = 0; r.leader.vertices && i < r.leader.vertexCount; ++i)
          s += (i ? ";" : "") + Point(r.leader.vertices + 3 * i);
        return s;
      }
      case 23:
        return "insert=" + Point(r.tolerance.insertion) + " xaxis=" + Point(r.tolerance.xAxis) +
               " normal=" + Point(r.tolerance.normal) + " style=" + Hex(r.tolerance.style) +
               " text=" + Text(r.tolerance.text);
      case 24: {
        std::string s = "scale=" + Num(r.mline.scale) +
                        StrFormat(" justification=%d flags=%d lines=%d count=%d", r.mline.justification,
                                  r.mline.flags, r.mline.lineCount, r.mline.vertexCount) +
                        " style=" + Hex(r.mline.style) + " start=" + Point(r.mline.start) + " points=";
        // A vertex is written as position/direction/miter, then one bracket for each line of the
        // multiline.
        for (int i = 0; r.mline.vertices && i < r.mline.vertexCount; ++i) {
          const MlineVertexRecord& v = r.mline.vertices[i];
          s += (i ? ";" : "") + Point(v.point) + "/" + Point(v.direction) + "/" + Point(v.miter);
          // The number of lines is kept in the entity and not in the vertex, so the same lineCount
          // bounds this loop for all vertices. Segments come before the bar and fills after it:
          // segments 0 and 0.5 without fills give [0,0.5|].
          for (int l = 0; v.lines && l < r.mline.lineCount; ++l) {
            s += StrFormat("[");
            for (int k = 0; v.lines[l].segments && k < v.lines[l].segmentCount; ++k)
              s += (k ? "," : "") + Num(v.lines[l].segments[k]);
            s += "|";
            for (int k = 0; v.lines[l].fills && k < v.lines[l].fillCount; ++k)
              s += (k ? "," : "") + Num(v.lines[l].fills[k]);
            s += "]";
          }
        }
        return s;
      }
      case 26: return Hatch(r.hatch);
      default: return "";
    }
  }

  // Builds the tail for a hatch in a fixed order: pattern fields, boundary paths, pattern lines,
  // seed points. Counts are printed as the record states them, also where the array is null and no
  // items follow.
  std::string Hatch(const DxfHatchTail& h) {
    std::string s = "pattern=" + Text(h.patternName) +
                    StrFormat(" solid=%d associative=%d style=%d type=%d", h.solidFill, h.associative, h.style,
                              h.patternType) +
                    " angle=" + Num(h.patternAngle) + " scale=" + Num(h.patternScale) +
                    " elevation=" + Num(h.elevation) + StrFormat(" paths=%d", h.pathCount);
    for (int32_t i = 0; h.pathCount > 0 && h.paths && i < h.pathCount; ++i) {
      const HatchBoundaryPath& p = h.paths[i];
      s += StrFormat(" path%d=flags:%d,sources:%d", i, p.flags, p.sourceCount);
      // Bit 2 of the flags tells which pointer in p.path is meant: flags 3 has it set and reads
      // the polyline, flags 1 does not and reads the edge list. The test must come before either
      // pointer is used.
      if (p.flags & 2) {
        const HatchPolylinePathRecord* pl = p.path.polyline;
        // With no polyline record the path keeps just its flags and source count, and the loop
        // goes on with the next path.
        if (!pl) continue;
        s += StrFormat(",closed:%d,bulges:%d,vertices:", pl->closed, pl->hasBulges);
        for (int32_t k = 0; pl->vertices && k < pl->vertexCount; ++k) {
          s += (k ? ";" : "") + Num(pl->vertices[2 * k]) + "," + Num(pl->vertices[2 * k + 1]);
          // The bulge becomes a third number of the vertex, so a path with bulges reads x,y,bulge
          // and one without reads x,y. Both the flag and the array are needed for it.
          if (pl->hasBulges && pl->bulges) s += "," + Num(pl->bulges[k]);
        }
        continue;
      }
      s += StrFormat(",edges:%d:", p.edgeCount);
      for (int32_t k = 0; p.path.edges && k < p.edgeCount; ++k) {
        const HatchEdgeRecord& e = p.path.edges[k];
        s += k ? ";" : "";
        // Both the type and its pointer are tested in each branch. A known type with a null
        // pointer therefore ends in the last branch, like an unknown type: type 2 without an arc
        // prints as edge2.
        if (e.type == 1 && e.edge.line) {
          s += "line:" + Num(e.edge.line->start[0]) + "," + Num(e.edge.line->start[1]) + "," +
               Num(e.edge.line->end[0]) + "," + Num(e.edge.line->end[1]);
        } else if (e.type == 2 && e.edge.arc) {
          s += "arc:" + Num(e.edge.arc->centre[0]) + "," + Num(e.edge.arc->centre[1]) + "," +
               Num(e.edge.arc->radius) + "," + Num(e.edge.arc->startAngle) + "," + Num(e.edge.arc->endAngle) +
               StrFormat(",%d", e.edge.arc->counterClockwise);
        } else if (e.type == 3 && e.edge.ellipse) {
          s += "ellipse:" + Num(e.edge.ellipse->centre[0]) + "," + Num(e.edge.ellipse->centre[1]) + "," +
               Num(e.edge.ellipse->majorAxis[0]) + "," + Num(e.edge.ellipse->majorAxis[1]) + "," +
               Num(e.edge.ellipse->ratio) + "," + Num(e.edge.ellipse->startAngle) + "," +
               Num(e.edge.ellipse->endAngle) + StrFormat(",%d", e.edge.ellipse->counterClockwise);
        } else if (e.type == 4 && e.edge.spline) {
          const HatchSplineEdge* sp = e.edge.spline;
          s += StrFormat("spline:%d,%d,%d", sp->degree, sp->knotCount, sp->controlCount);
          // Control points of a boundary spline are x, y pairs, hence the step of 2, where the
          // spline entity in Tail steps by 3.
          for (int32_t c = 0; sp->controlPoints && c < sp->controlCount; ++c)
            s += "," + Num(sp->controlPoints[2 * c]) + "," + Num(sp->controlPoints[2 * c + 1]);
        } else {
          s += StrFormat("edge%d", e.type);
        }
      }
    }
    s += StrFormat(" lines=%d", h.patternLineCount);
    for (int i = 0; h.patternLineCount > 0 && h.patternLines && i < h.patternLineCount; ++i) {
      const HatchPatternLineRecord& l = h.patternLines[i];
      s += StrFormat(" line%d=", i) + Num(l.angle) + "," + Num(l.base[0]) + "," + Num(l.base[1]) + "," +
           Num(l.offset[0]) + "," + Num(l.offset[1]) + StrFormat(",dashes:%d", l.dashCount);
    }
    s += StrFormat(" seeds=%d", h.seedCount);
    // The first seed follows a colon and later ones a semicolon, so two seeds read seeds=2:1,1;4,4
    // and none reads seeds=0.
    for (int i = 0; h.seeds && i < h.seedCount; ++i) s += (i ? ";" : ":") + Num(h.seeds[2 * i]) + "," + Num(h.seeds[2 * i + 1]);
    return s;
  }

  // Writes one record as one line. The word in `kind` tells entities, attributes and vertices
  // apart, and `where` names the space or block they were found in, so a line can be understood
  // without the ones around it.
  void Entity(const char* kind, const std::string& where, const DxfEntityRecord& r) {
    if (r.type == 31) {
      // Records of this type carry no common fields.
      std::fprintf(out_, "%s %s OTHER\n", kind, where.c_str());
      return;
    }
    // The line is built whole before it is written, as LayerName and Tail may call the reader for
    // layer and block names on the way.
    std::string line = StrFormat("%s %s %s", kind, where.c_str(), TypeName(r.type));
    line += " layer=" + LayerName(r.layer);
    line += StrFormat(" colour=%d", r.colour);
    line += " linetype=" + Hex(r.linetype) + " handle=" + Hex(r.handle);
    line += " thickness=" + Num(r.thickness) + " extrusion=" + Point(r.extrusion);
    line += StrFormat(" lineweight=%d eed=%d ", r.lineweight, r.hasEed);
    line += Tail(r);
    std::fprintf(out_, "%s\n", line.c_str());
  }

  // Walks the entities of one block through the reader's current position: CDBFirstEntity sets it,
  // CDBGetCurrentEntity reads there and CDBNextEntity moves on. `h` is updated with each move, so
  // it names the entity just read. If the count cannot be had nothing is printed; if there is no
  // first entity the count line stands alone.
  void Entities(const std::string& where, const DwgHandle* block) {
    int32_t count = 0;
    if (CDBEntityCount(slot_, block, &count) != 0) return;
    std::fprintf(out_, "entities %s count=%d\n", where.c_str(), count);
    const DwgHandle* h = nullptr;
    if (CDBFirstEntity(slot_, block, &h) != 0) return;
    // The walk normally ends when CDBNextEntity returns nonzero. The count is only an upper limit
    // against a walk that does not end: with a count of 2 there are at most three passes.
    for (int32_t i = 0; i <= count; ++i) {
      DxfEntityRecord r;
      // Cleared on each pass, so a field the reader leaves alone reads as zero or null and not as
      // the previous entity's value.
      std::memset(&r, 0, sizeof r);
      if (CDBGetCurrentEntity(slot_, &r) != 0) break;
      Entity("entity", where, r);
      // The attribute and vertex walks keep this entity current.
      if (r.type == 9 && r.insert.attribsFollow) Attributes(where, h);
      // The vertices are printed right after their polyline and before the move to the next
      // entity, while `h` is still the polyline's handle.
      if (r.type == 12) Vertices(where, h);
      if (CDBNextEntity(slot_, &h) != 0) break;
    }
  }

  // Prints the attributes that belong to one insert, up to the first nonzero return code. The
  // limit on n stops a chain that would not end. The reader keeps the place in the chain, so the
  // first call must name the insert and the later ones need only the slot.
  void Attributes(const std::string& where, const DwgHandle* insert) {
    DxfEntityRecord r;
    std::memset(&r, 0, sizeof r);
    for (int32_t rc = CDBGetFirstAttrib(slot_, insert, &r), n = 0; rc == 0 && n < 1000000;
         rc = CDBGetNextAttrib(slot_, &r), ++n)
      Entity("attrib", where, r);
  }

  // Works as Attributes does, for the vertices of one polyline, but with a limit a hundred times
  // higher.
  void Vertices(const std::string& where, const DwgHandle* polyline) {
    DxfEntityRecord r;
    std::memset(&r, 0, sizeof r);
    for (int32_t rc = CDBGetFirstVertex(slot_, polyline, &r), n = 0; rc == 0 && n < 100000000;
         rc = CDBGetNextVertex(slot_, &r), ++n)
      Entity("vertex", where, r);
  }

  void Header() {
    // Zeroed first, so the version prints as an empty string if the call writes nothing; its
    // return code is not looked at.
    char version[8] = {};
    CDBGetDrawingVersion(slot_, version);
    std::fprintf(out_, "version %s\n", version);
    HeaderVariablesRecord h;
    std::memset(&h, 0, sizeof h);
    // Without the variables the dump still has its version line, and the caller goes on with the
    // layers and tables.
    if (CDBGetAllVariables(slot_, &h) != 0) return;
    std::fprintf(out_, "header $EXTMIN %s\n", Point(h.extmin).c_str());
    std::fprintf(out_, "header $EXTMAX %s\n", Point(h.extmax).c_str());
    std::fprintf(out_, "header $INSBASE %s\n", Point(h.insbase).c_str());
    std::fprintf(out_, "header $LIMMIN %s,%s\n", Num(h.limmin[0]).c_str(), Num(h.limmin[1]).c_str());
    std::fprintf(out_, "header $LIMMAX %s,%s\n", Num(h.limmax[0]).c_str(), Num(h.limmax[1]).c_str());
    std::fprintf(out_, "header $LTSCALE %s\n", Num(h.ltscale).c_str());
    std::fprintf(out_, "header $CECOLOR %d\n", h.cecolor);
    std::fprintf(out_, "header $CLAYER %s\n", LayerName(h.clayer).c_str());
    // The code page is printed without quotes or escapes, unlike the strings that go through Text.
    std::fprintf(out_, "header $DWGCODEPAGE %s\n", h.dwgCodePage ? h.dwgCodePage : "-");
  }

  void Layers() {
    const int32_t n = CDBLayerTableCount(slot_);
    for (int32_t i = 0; i < n; ++i) {
      LayerTableRecord l;
      std::memset(&l, 0, sizeof l);
      // An entry that cannot be read is left out and the loop goes on, so there may be fewer layer
      // lines than the table's count.
      if (CDBLayerTableGet(slot_, i, &l) != 0) continue;
      std::fprintf(out_, "layer %s handle=%s flags=%d colour=%d linetype=%s lineweight=%d\n",
                   Text(l.name).c_str(), Hex(l.handle).c_str(), l.flags, l.colour,
                   Hex(l.linetype).c_str(), l.lineweight);
    }
  }

  // Prints the remaining tables one after the other, all in the same way: take the count once,
  // clear a record, read entry i into it, skip the entry if that fails. Clearing matters because
  // Text and Hex turn the null pointers it leaves into dashes.
  void Tables() {
    for (int32_t i = 0, n = CDBLineTypeTableCount(slot_); i < n; ++i) {
      LinetypeTableRecord t;
      std::memset(&t, 0, sizeof t);
      if (CDBLtypeTableGet(slot_, i, &t) != 0) continue;
      std::string dashes;
      // Of each dash only the length is printed, in pattern order.
      for (int k = 0; t.dashes && k < t.dashCount; ++k) dashes += (k ? "," : "") + Num(t.dashes[k].length);
      std::fprintf(out_, "linetype %s handle=%s flags=%d description=%s length=%s dashes=%s\n",
                   Text(t.name).c_str(), Hex(t.handle).c_str(), t.flags, Text(t.description).c_str(),
                   Num(t.patternLength).c_str(), dashes.c_str());
    }
    for (int32_t i = 0, n = CDBStyleTableCount(slot_); i < n; ++i) {
      StyleTableRecord t;
      std::memset(&t, 0, sizeof t);
      if (CDBStyleTableGet(slot_, i, &t) != 0) continue;
      std::fprintf(out_, "style %s handle=%s flags=%d height=%s width=%s oblique=%s font=%s bigfont=%s\n",
                   Text(t.name).c_str(), Hex(t.handle).c_str(), t.flags, Num(t.fixedHeight).c_str(),
                   Num(t.widthFactor).c_str(), Num(t.obliqueAngle).c_str(), Text(t.fontFile).c_str(),
                   Text(t.bigFontFile).c_str());
    }
    for (int32_t i = 0, n = CDBAppidTableCount(slot_); i < n; ++i) {
      AppidTableRecord t;
      std::memset(&t, 0, sizeof t);
      if (CDBAppidTableGet(slot_, i, &t) != 0) continue;
      std::fprintf(out_, "appid %s handle=%s flags=%d\n", Text(t.name).c_str(), Hex(t.handle).c_str(), t.flags);
    }
    for (int32_t i = 0, n = CDBUCSTableCount(slot_); i < n; ++i) {
      UcsTableRecord t;
      std::memset(&t, 0, sizeof t);
      if (CDBUcsTableGet(slot_, i, &t) != 0) continue;
      std::fprintf(out_, "ucs %s handle=%s origin=%s x=%s y=%s\n", Text(t.name).c_str(), Hex(t.handle).c_str(),
                   Point(t.origin).c_str(), Point(t.xAxis).c_str(), Point(t.yAxis).c_str());
    }
    for (int32_t i = 0, n = CDBViewTableCount(slot_); i < n; ++i) {
      ViewTableRecord t;
      std::memset(&t, 0, sizeof t);
      if (CDBViewTableGet(slot_, i, &t) != 0) continue;
      std::fprintf(out_, "view %s handle=%s flags=%d size=%s,%s centre=%s,%s target=%s direction=%s twist=%s mode=%d\n",
                   Text(t.name).c_str(), Hex(t.handle).c_str(), t.flags, Num(t.width).c_str(), Num(t.height).c_str(),
                   Num(t.centre[0]).c_str(), Num(t.centre[1]).c_str(), Point(t.target).c_str(),
                   Point(t.direction).c_str(), Num(t.twist).c_str(), t.viewMode);
    }
    for (int32_t i = 0, n = CDBVportTableCount(slot_); i < n; ++i) {
      VportTableRecord t;
      std::memset(&t, 0, sizeof t);
      if (CDBVportTableGet(slot_, i, &t) != 0) continue;
      std::fprintf(out_, "vport %s handle=%s corners=%s,%s,%s,%s centre=%s,%s height=%s aspect=%s target=%s direction=%s\n",
                   Text(t.name).c_str(), Hex(t.handle).c_str(), Num(t.lowerLeft[0]).c_str(), Num(t.lowerLeft[1]).c_str(),
                   Num(t.upperRight[0]).c_str(), Num(t.upperRight[1]).c_str(), Num(t.centre[0]).c_str(),
                   Num(t.centre[1]).c_str(), Num(t.height).c_str(), Num(t.aspectRatio).c_str(),
                   Point(t.target).c_str(), Point(t.direction).c_str());
    }
    for (int32_t i = 0, n = CDBDimStyleTableCount(slot_); i < n; ++i) {
      DimStyleTableRecord t;
      std::memset(&t, 0, sizeof t);
      if (CDBDimStyleTableGet(slot_, i, &t) != 0) continue;
      std::fprintf(out_, "dimstyle %s handle=%s scale=%s arrow=%s text=%s gap=%s dec=%d post=%s textstyle=%s\n",
                   Text(t.name).c_str(), Hex(t.handle).c_str(), Num(t.dimscale).c_str(), Num(t.dimasz).c_str(),
                   Num(t.dimtxt).c_str(), Num(t.dimgap).c_str(), t.dimdec, Text(t.dimpost).c_str(),
                   Hex(t.dimtxsty).c_str());
    }
    for (int32_t i = 0, n = CDBMLineStyleTableCount(slot_); i < n; ++i) {
      MlineStyleTableRecord t;
      std::memset(&t, 0, sizeof t);
      if (CDBMlineTableGet(slot_, i, &t) != 0) continue;
      std::string elements;
      // An element is written as offset,colour,linetype index, with semicolons between elements:
      // 0.5,256,1;-0.5,256,1 is a style of two lines.
      for (int k = 0; t.elements && k < t.elementCount; ++k)
        elements += (k ? ";" : "") + Num(t.elements[k].offset) +
                    StrFormat(",%d,%d", t.elements[k].colour, t.elements[k].linetypeIndex);
      std::fprintf(out_, "mlinestyle %s handle=%s flags=%d fill=%d angles=%s,%s description=%s elements=%s\n",
                   Text(t.name).c_str(), Hex(t.handle).c_str(), t.flags, t.fillColour, Num(t.startAngle).c_str(),
                   Num(t.endAngle).c_str(), Text(t.description).c_str(), elements.c_str());
    }
    for (int32_t i = 0, n = CDBLayOutTableCount(slot_); i < n; ++i) {
      LayoutTableRecord t;
      std::memset(&t, 0, sizeof t);
      if (CDBLayOutTableGet(slot_, i, &t) != 0) continue;
      // The layout's block is given by its handle and not by name; it can be looked up among the
      // handle= fields of the block lines.
      std::fprintf(out_, "layout %s handle=%s tab=%d flags=%d plotflags=%d paper=%s,%s size=%s limits=%s,%s,%s,%s block=%s\n",
                   Text(t.name).c_str(), Hex(t.handle).c_str(), t.tabOrder, t.layoutFlags, t.plotLayoutFlags,
                   Num(t.paperWidth).c_str(), Num(t.paperHeight).c_str(), Text(t.paperSize).c_str(),
                   Num(t.limitsMin[0]).c_str(), Num(t.limitsMin[1]).c_str(), Num(t.limitsMax[0]).c_str(),
                   Num(t.limitsMax[1]).c_str(), Hex(t.paperSpaceBlock).c_str());
    }
    // These are the counts the reader states, so they include entries left out above because they
    // could not be read. The number of blocks appears only here, as Blocks prints no total.
    std::fprintf(out_, "tables vports=%d views=%d dimstyles=%d mlinestyles=%d layouts=%d blocks=%d\n",
                 CDBVportTableCount(slot_), CDBViewTableCount(slot_), CDBDimStyleTableCount(slot_),
                 CDBMLineStyleTableCount(slot_), CDBLayOutTableCount(slot_), CDBBlockTableCount(slot_));
  }

  // Works in two passes: all block headers are listed and remembered first, and the entities
  // follow. This keeps the walk over the blocks from being mixed with the entity walks on the same
  // slot.
  void Blocks() {
    std::vector<std::pair<std::string, const DwgHandle*>> blocks;
    BlockHeaderRecord b;
    std::memset(&b, 0, sizeof b);
    for (int32_t rc = CDBGetFirstBlock(slot_, &b); rc == 0; rc = CDBGetNextBlock(slot_, &b)) {
      std::fprintf(out_, "block %s handle=%s flags=%d base=%s xref=%s\n", Text(b.name).c_str(),
                   Hex(b.handle).c_str(), b.flags, Point(b.basePoint).c_str(), Text(b.xrefPath).c_str());
      // The name is copied, since `b` is filled again for the next block. The handle is kept as a
      // pointer, so it has to stay valid in the reader until the last loop below. A null name is
      // stored as an empty string because std::string cannot be built from null.
      blocks.emplace_back(b.name ? b.name : "", b.handle);
    }
    const DwgHandle* space = nullptr;
    // Model and paper space are looked up by their block names and come first, under labels of
    // their own; one that is not found is passed over. A space that is also in the list of blocks
    // is printed again there, under its block name.
    if (CDBBlockTableFindHandle(slot_, "*MODEL_SPACE", &space) == 0) Entities("model", space);
    if (CDBBlockTableFindHandle(slot_, "*PAPER_SPACE", &space) == 0) Entities("paper", space);
    for (const auto& [name, handle] : blocks) Entities("block:" + Text(name.c_str()), handle);
  }

 private:
  int32_t slot_;
  FILE* out_;
};

// Opens the drawing, prints the parts in a fixed order and ends the operation. Entries that cannot
// be read are skipped inside Dumper and do not change the result, so 0 means that the file could
// be opened, not that each record was read.
int RunDrawingDump(const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError("drawing-dump needs one FILE");
  const int32_t slot = CDBStartFileReading(args[0].c_str());
  if (slot < 0) {
    char message[512] = {};
    // One byte less than the buffer is offered, so the last byte stays zero and the message is
    // terminated even when it fills the rest.
    CDBGetLastErrorMsg(message, sizeof message - 1);
    return Failure(StrFormat("%s: %s (%d)", args[0].c_str(), message, CDBGetLastError()));
  }
  Dumper dump(slot, stdout);
  dump.Header();
  dump.Layers();
  dump.Tables();
  dump.Blocks();
  // Comes after the last Dumper call, since those calls and the handles kept in Blocks depend on
  // the open slot.
  CDBEndOperation(slot);
  return 0;
}

CommandRegistrar drawingDumpCommand({"drawing-dump", "FILE",
                                     "print the header, tables, blocks and entities of a DWG or DXF drawing",
                                     RunDrawingDump});

}  // namespace
}  // namespace camdrive
