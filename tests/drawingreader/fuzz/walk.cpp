// The walk of an open drawing through every exported function, and the
// type names and per-type values it keeps of each entity.
#include "tests/drawingreader/fuzz/walk.h"

#include <cstring>
#include <unordered_set>

namespace drawingwalk {

namespace {

// Bounds that keep the walk of a damaged drawing short; a real drawing stays
// far below each of them.
constexpr int32_t kMaxSteps = 1 << 22;
// Entities also looked up by handle (each look-up walks the blocks).
constexpr int32_t kMaxLookups = 512;

// One walk of the drawing open in slot_. Return codes, texts, handles and numbers go into one
// running checksum in out_, so that two readings of the same file can be compared by a single
// value. The exports keep the current block, entity and extended data behind the slot, so much of
// the order below is needed: a nested walk must run while its parent is still current.
class Walker {
 public:
  Walker(int32_t slot, WalkResult* out) : slot_(slot), out_(out) {}

  // Blocks comes last because it fills out_->entities and then does the look-ups by handle that it
  // gathered on the way. The checksum depends on the order of these three.
  void Run() {
    Header();
    Tables();
    Blocks();
  }

 private:
  // The multiplication after the xor makes the result depend on the order of the values: mixing 1
  // then 2 differs from 2 then 1. The arithmetic is unsigned, so overflow wraps.
  void Mix(uint64_t v) { out_->checksum = (out_->checksum ^ v) * 0x100000001b3ull; }
  // Counts the call and mixes in its return code. The cast to 32 bits keeps a negative code from
  // being sign-extended: -1 is mixed as 0xFFFFFFFF.
  void Call(int32_t rc) {
    ++out_->calls;
    Mix(static_cast<uint32_t>(rc));
  }
  // memchr reads every byte of the range, and the address checker checks
  // the whole range in one step.
  void Bytes(const void* p, size_t n) {
    // What is mixed is a position, not the content: the bytes 01 A5 03 give 1, and three bytes
    // without an A5 give the length 3. Equal checksums therefore do not prove equal texts.
    const void* hit = std::memchr(p, 0xA5, n);
    Mix(hit ? static_cast<uint64_t>(static_cast<const unsigned char*>(hit) - static_cast<const unsigned char*>(p))
            : n);
  }
  // Reads a range that holds pointers or padding without mixing it into
  // the checksum, which stays the same from one reading to the next.
  void Touch(const void* p, size_t n) {
    // The volatile pointer makes the result count as used; otherwise the compiler could drop the
    // memchr, and the reads with it.
    const void* volatile hit = std::memchr(p, 0xA5, n);
    (void)hit;
  }
  // Null is skipped and leaves the checksum as it was, while an empty text mixes in a 0. The
  // strlen also checks that the text ends inside its memory.
  void Text(const char* s) {
    if (s) Bytes(s, std::strlen(s));
  }
  void Handle(const DwgHandle* h) {
    if (h) Bytes(h, sizeof *h);
  }
  // The count is in doubles, not points, and is 64 bits wide so that callers can multiply a
  // damaged 32-bit count without overflow: 3 * 1000000000 no longer fits an int32_t. A null
  // pointer or a count of zero or less reads nothing.
  void Doubles(const double* p, int64_t n) {
    if (p && n > 0) Bytes(p, static_cast<size_t>(n) * sizeof(double));
  }
  // Joins the two halves into one number: high 1 and low 0x2A give 0x10000002A. A missing handle
  // gives 0, which the comparison of readings takes as "no handle".
  static uint64_t Value(const DwgHandle* h) {
    return h ? (static_cast<uint64_t>(h->high) << 32) | h->low : 0;
  }

  // Records are cleared before they are passed to an export, here and throughout the walk, so that
  // a field the export does not fill reads as null or zero instead of stack leftovers. The message
  // buffer is passed one byte short to keep its last byte zero.
  void Header() {
    char version[8] = {};
    Call(CDBGetDrawingVersion(slot_, version));
    Call(CDBGetErrorNumber(slot_));
    char message[128] = {};
    Call(CDBGetError(slot_, message, sizeof message - 1));
    HeaderVariablesRecord h;
    std::memset(&h, 0, sizeof h);
    Call(CDBGetAllVariables(slot_, &h));
    for (const DwgHandle* p : {h.celtype, h.clayer, h.cmlstyle, h.dimstyle, h.dimtxsty, h.handseed, h.pucsname,
                               h.textstyle, h.ucsname, h.dimldrblk, h.plotStyle, h.pucsorthoref, h.pucsbase,
                               h.ucsorthoref, h.ucsbase})
      Handle(p);
    for (const char* p : {h.dimapost, h.dimblk, h.dimblk1, h.dimblk2, h.dimpost, h.dwgCodePage, h.menu,
                          h.fingerprintguid, h.versionguid})
      Text(p);
    // The name is dropped here; the call is made to follow the header's handle into the layer
    // table.
    Layer(h.clayer);
  }

  // Gives the layer's name, "-" without a handle, or "#" and the handle's value in decimal when
  // the look-up fails or the row has no name: handle 0x10 gives "#16". The replay test looks for
  // that leading "#" to find entities whose layer does not resolve, so the prefix must stay.
  std::string Layer(const DwgHandle* h) {
    if (!h) return "-";
    LayerTableRecord l;
    std::memset(&l, 0, sizeof l);
    const int32_t rc = CDBGetLayerTable(slot_, h, &l);
    Call(rc);
    if (rc != 0 || !l.name) return "#" + std::to_string(Value(h));
    return l.name;
  }

  void Tables() {
    for (int32_t (*count)(int32_t) :
         {CDBBlockTableCount, CDBLayerTableCount, CDBLineTypeTableCount, CDBStyleTableCount, CDBVportTableCount,
          CDBViewTableCount, CDBUCSTableCount, CDBAppidTableCount, CDBDimStyleTableCount,
          CDBMLineStyleTableCount, CDBLayOutTableCount})
      Call(count(slot_));
    // Each row by index (one before and one past the ends as well), by
    // handle, and its index found again from the handle.
    const int32_t layers = CDBLayerTableCount(slot_);
    // With 3 layers this asks for rows -1, 0, 1, 2, 3. A failing row is skipped with continue, not
    // break, because row -1 is expected to fail before the real rows come. The other tables below
    // use the same loop.
    for (int32_t i = -1; i <= layers && i < kMaxSteps; ++i) {
      LayerTableRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBLayerTableGet(slot_, i, &r);
      Call(rc);
      if (rc != 0) continue;
      Text(r.name);
      Handle(r.linetype);
      Handle(r.plotStyle);
      ByHandle(r.handle, CDBGetLayerTable);
    }
    const int32_t linetypes = CDBLineTypeTableCount(slot_);
    for (int32_t i = -1; i <= linetypes && i < kMaxSteps; ++i) {
      LinetypeTableRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBLtypeTableGet(slot_, i, &r);
      Call(rc);
      if (rc != 0) continue;
      // Line types do not go through ByHandle, which reads only the name of the second copy: here
      // the dashes of the copy are to be read again too.
      Linetype(r);
      if (!r.handle) continue;
      // The record only points to the handle. A copy on the stack keeps the key unchanged,
      // whatever the next calls do with the memory behind that pointer.
      const DwgHandle copy = *r.handle;
      LinetypeTableRecord again;
      std::memset(&again, 0, sizeof again);
      const int32_t rc2 = CDBGetLtypeTable(slot_, &copy, &again);
      Call(rc2);
      if (rc2 == 0) Linetype(again);
      Call(CDBGetTableIndex(slot_, &copy));
    }
    const int32_t styles = CDBStyleTableCount(slot_);
    for (int32_t i = -1; i <= styles && i < kMaxSteps; ++i) {
      StyleTableRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBStyleTableGet(slot_, i, &r);
      Call(rc);
      if (rc != 0) continue;
      Text(r.name);
      Text(r.fontFile);
      Text(r.bigFontFile);
      ByHandle(r.handle, CDBGetStyleTable);
    }
    const int32_t ucs = CDBUCSTableCount(slot_);
    for (int32_t i = -1; i <= ucs && i < kMaxSteps; ++i) {
      UcsTableRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBUcsTableGet(slot_, i, &r);
      Call(rc);
      if (rc != 0) continue;
      Text(r.name);
      ByHandle(r.handle, CDBGetUcsTable);
    }
    const int32_t appids = CDBAppidTableCount(slot_);
    for (int32_t i = -1; i <= appids && i < kMaxSteps; ++i) {
      AppidTableRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBAppidTableGet(slot_, i, &r);
      Call(rc);
      if (rc != 0) continue;
      Text(r.name);
      ByHandle(r.handle, CDBGetAppidTable);
    }
    const int32_t blocks = CDBBlockTableCount(slot_);
    for (int32_t i = -1; i <= blocks && i < kMaxSteps; ++i) {
      BlockTableRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBBlockTableGet(slot_, i, &r);
      Call(rc);
      if (rc != 0) continue;
      Text(r.name);
      ByHandle(r.handle, CDBGetBlockTable);
      if (!r.name) continue;
      // The index is only a place for the export to write to; what enters the checksum is the
      // return code. The handle found below is read through its pointer as well.
      int32_t index = -1;
      Call(CDBBlockTableFind(slot_, r.name, &index));
      const DwgHandle* found = nullptr;
      Call(CDBBlockTableFindHandle(slot_, r.name, &found));
      Handle(found);
    }
    int32_t index = -1;
    Call(CDBBlockTableFind(slot_, "", &index));
    const int32_t views = CDBViewTableCount(slot_);
    for (int32_t i = -1; i <= views && i < kMaxSteps; ++i) {
      ViewTableRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBViewTableGet(slot_, i, &r);
      Call(rc);
      if (rc != 0) continue;
      Text(r.name);
      ByHandle(r.handle, CDBGetViewTable);
    }
    const int32_t vports = CDBVportTableCount(slot_);
    for (int32_t i = -1; i <= vports && i < kMaxSteps; ++i) {
      VportTableRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBVportTableGet(slot_, i, &r);
      Call(rc);
      if (rc != 0) continue;
      Text(r.name);
      ByHandle(r.handle, CDBGetVportTable);
    }
    const int32_t dimstyles = CDBDimStyleTableCount(slot_);
    for (int32_t i = -1; i <= dimstyles && i < kMaxSteps; ++i) {
      DimStyleTableRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBDimStyleTableGet(slot_, i, &r);
      Call(rc);
      if (rc != 0) continue;
      for (const char* t : {r.name, r.dimpost, r.dimapost, r.dimblk, r.dimblk1, r.dimblk2}) Text(t);
      Handle(r.dimtxsty);
      ByHandle(r.handle, CDBGetDimStyleTable);
    }
    const int32_t mlinestyles = CDBMLineStyleTableCount(slot_);
    for (int32_t i = -1; i <= mlinestyles && i < kMaxSteps; ++i) {
      MlineStyleTableRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBMlineTableGet(slot_, i, &r);
      Call(rc);
      if (rc != 0) continue;
      Text(r.name);
      Text(r.description);
      // The count is checked to be positive before the cast, since a negative one would turn into
      // a huge size_t. The cast comes before the multiplication, so that the product is computed
      // in size_t.
      if (r.elements && r.elementCount > 0) Touch(r.elements, size_t(r.elementCount) * sizeof *r.elements);
      ByHandle(r.handle, CDBGetMlineTable);
    }
    const int32_t layouts = CDBLayOutTableCount(slot_);
    for (int32_t i = -1; i <= layouts && i < kMaxSteps; ++i) {
      LayoutTableRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBLayOutTableGet(slot_, i, &r);
      Call(rc);
      if (rc != 0) continue;
      for (const char* t : {r.name, r.pageSetupName, r.printerName, r.paperSize, r.plotView, r.styleSheet}) Text(t);
      // Layout rows are read by index alone, so their own handle is in this list instead of going
      // to ByHandle.
      for (const DwgHandle* h : {r.handle, r.paperSpaceBlock, r.lastViewport, r.ucs, r.baseUcs}) Handle(h);
    }
  }

  // The dashes are read field by field, not as whole structs, because each holds a pointer to its
  // style. The pointer's value may change from one reading to the next; the length and the handle
  // it points to do not.
  void Linetype(const LinetypeTableRecord& r) {
    Text(r.name);
    Handle(r.handle);
    Text(r.description);
    if (!r.dashes) return;
    for (int32_t k = 0; k < r.dashCount; ++k) {
      Bytes(&r.dashes[k].length, sizeof(double));
      Handle(r.dashes[k].style);
    }
  }

  // A row found again by its handle; the text of the copy is read again.
  template <typename Row>
  void ByHandle(const DwgHandle* h, int32_t (*get)(int32_t, const DwgHandle*, Row*)) {
    // Row is deduced from the getter passed in, so a getter of the wrong table still compiles if
    // its record has a name. Rows without a handle are left out.
    if (!h) return;
    const DwgHandle copy = *h;
    Row again;
    std::memset(&again, 0, sizeof again);
    const int32_t rc = get(slot_, &copy, &again);
    Call(rc);
    if (rc == 0) Text(again.name);
    Call(CDBGetTableIndex(slot_, &copy));
  }

  // Works in two passes: the first follows the block chain and copies names and handles, the
  // second walks the entities of each block. The copies are needed because b is cleared and filled
  // again at each step. As b is cleared before CDBGetNextBlock, the position in the chain cannot
  // come from it and must be held behind the slot.
  void Blocks() {
    std::vector<std::pair<std::string, DwgHandle>> blocks;
    BlockHeaderRecord b;
    std::memset(&b, 0, sizeof b);
    int32_t steps = 0;
    for (int32_t rc = CDBGetFirstBlock(slot_, &b); rc == 0 && steps < kMaxSteps;
         rc = CDBGetNextBlock(slot_, &b), ++steps) {
      // A successful step returned 0, so it is counted without being mixed in. The code that ends
      // the chain is neither counted nor mixed.
      ++out_->calls;
      Text(b.name);
      Text(b.name2);
      Text(b.xrefPath);
      BlockHeaderRecord current;
      std::memset(&current, 0, sizeof current);
      Call(CDBGetCurrentBlock(slot_, &current));
      Text(current.name);
      if (b.handle) blocks.emplace_back(b.name ? b.name : "", *b.handle);
      std::memset(&b, 0, sizeof b);
    }
    // Counts only blocks that came with a handle, as only those can be walked below. The replay
    // test compares this number with the rows of the block table.
    out_->blocks = static_cast<int32_t>(blocks.size());
    for (const char* space : {"*MODEL_SPACE", "*PAPER_SPACE"}) {
      const DwgHandle* h = nullptr;
      const int32_t rc = CDBBlockTableFindHandle(slot_, space, &h);
      Call(rc);
      if (rc == 0 && h) {
        const DwgHandle copy = *h;
        Entities(space[1] == 'M' ? "model" : "paper", copy);
      }
    }
    for (const auto& [name, handle] : blocks) Entities("block:" + name, handle);
    // Look-ups of entities by handle, each through both exports.
    for (const uint64_t v : lookups_) {
      // Undoes Value: 0x10000002A splits into low 0x2A and high 1.
      DwgHandle h{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)};
      Call(CDBGotoEntity(slot_, &h));
      DxfEntityRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBGetEntity(slot_, &h, &r);
      Call(rc);
      if (rc == 0) Record(r);
    }
  }

  // Walks the entities of one block twice, through two sets of exports. block_ is set first
  // because Keep writes it into each entity it stores. The number from CDBEntityCount does not
  // bound the loops; they end when the chain does, or at kMaxSteps.
  void Entities(const std::string& where, const DwgHandle& block) {
    block_ = Value(&block);
    int32_t count = 0;
    Call(CDBEntityCount(slot_, &block, &count));
    const DwgHandle* h = nullptr;
    if (CDBFirstEntity(slot_, &block, &h) != 0) return;
    for (int32_t i = 0; i < kMaxSteps; ++i) {
      DxfEntityRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBGetCurrentEntity(slot_, &r);
      Call(rc);
      if (rc != 0) break;
      // Keep and Eed come first, while this entity is still the current one: Eed passes no handle,
      // only the slot. Attributes and vertices are reached by the owner's handle, so a copy of it
      // is taken before those walks start.
      Keep(where, "entity", r);
      Eed();
      const DwgHandle here = h ? *h : DwgHandle{0, 0};
      if (r.type == 9) Attributes(where, here);
      if (r.type == 12) Vertices(where, here);
      // Collects the first 512 distinct handles over all the blocks. The order of the conditions
      // matters: insert runs last, so a handle is marked as seen only if it is also pushed.
      if (lookups_.size() < kMaxLookups && h && seen_.insert(Value(h)).second) lookups_.push_back(Value(h));
      if (CDBNextEntity(slot_, &h) != 0) break;
    }
    // The same chain through the export that moves and fills in one call.
    if (CDBFirstEntity(slot_, &block, &h) != 0) return;
    // Uses Record and not Keep, so that this second pass adds to the checksum but does not store
    // the entities twice.
    for (int32_t i = 0; i < kMaxSteps; ++i) {
      DxfEntityRecord r;
      std::memset(&r, 0, sizeof r);
      const int32_t rc = CDBGetNextEntity(slot_, 0, &r);
      Call(rc);
      if (rc != 0) break;
      Record(r);
    }
  }

  // The attributes are stored directly after their insert, and the comparison of readings relies
  // on it: ByHandle there takes the last "entity" as the owner of what follows. Storing them
  // elsewhere would pair them with the wrong insert.
  void Attributes(const std::string& where, const DwgHandle& insert) {
    DxfEntityRecord r;
    std::memset(&r, 0, sizeof r);
    int32_t steps = 0;
    for (int32_t rc = CDBGetFirstAttrib(slot_, &insert, &r); rc == 0 && steps < kMaxSteps;
         rc = CDBGetNextAttrib(slot_, &r), ++steps) {
      ++out_->calls;
      Keep(where, "attrib", r);
      std::memset(&r, 0, sizeof r);
    }
  }

  // Stored after their polyline for the same reason as attributes. For a polyline with handle 0x2A
  // the comparison builds the keys "2A/vertex0", "2A/vertex1" and so on from this order.
  void Vertices(const std::string& where, const DwgHandle& polyline) {
    DxfEntityRecord r;
    std::memset(&r, 0, sizeof r);
    int32_t steps = 0;
    for (int32_t rc = CDBGetFirstVertex(slot_, &polyline, &r); rc == 0 && steps < kMaxSteps;
         rc = CDBGetNextVertex(slot_, &r), ++steps) {
      ++out_->calls;
      Keep(where, "vertex", r);
      std::memset(&r, 0, sizeof r);
    }
  }

  // Reads the extended data of the current entity: the outer loop steps through the applications,
  // the inner one through the items of each. CDBGetFirstEedData is told only the slot, so the
  // items have to be read before the outer loop moves on. The records are mixed in whole, and
  // clearing them before each call keeps leftovers of the previous item out of the checksum.
  void Eed() {
    EedRecord e;
    std::memset(&e, 0, sizeof e);
    int32_t apps = 0;
    for (int32_t rc = CDBGetFirstEedAppid(slot_, &e); rc == 0 && apps < kMaxSteps;
         rc = CDBGetNextEedAppid(slot_, &e), ++apps) {
      Bytes(&e, sizeof e);
      EedRecord d;
      std::memset(&d, 0, sizeof d);
      int32_t items = 0;
      for (int32_t rc2 = CDBGetFirstEedData(slot_, &d); rc2 == 0 && items < kMaxSteps;
           rc2 = CDBGetNextEedData(slot_, &d), ++items) {
        Bytes(&d, sizeof d);
        std::memset(&d, 0, sizeof d);
      }
      std::memset(&e, 0, sizeof e);
    }
  }

  // Reads the entity in full, then stores it if the caller wants entities. Without storing, the
  // layer is still looked up, so that the number of calls and the checksum are the same in both
  // modes.
  void Keep(const std::string& where, const char* kind, const DxfEntityRecord& r) {
    Record(r);
    if (!out_->keepEntities) {
      if (r.type != 31) Layer(r.layer);
      return;
    }
    WalkedEntity w;
    w.where = where;
    w.block = block_;
    w.kind = kind;
    w.type = r.type;
    // An entity of type 31 is stored with its place and type only. Its other fields stay at their
    // defaults, and the comparison leaves it out when it pairs by handle.
    if (r.type != 31) {
      w.layer = Layer(r.layer);
      w.handle = Value(r.handle);
      w.values = TypeValues(r);
    }
    out_->entities.push_back(std::move(w));
  }

  // Every field a record hands out, read through its pointers.
  void Record(const DxfEntityRecord& r) {
    Mix(static_cast<uint16_t>(r.type));
    if (r.type == 31) return;
    Handle(r.handle);
    Handle(r.layer);
    Handle(r.linetype);
    Handle(r.owner);
    // The type decides which part of the record may be read. Types whose own part holds only plain
    // numbers, such as lines and circles, have no case here; TypeValues picks up their numbers.
    switch (r.type) {
      case 4: Handle(r.shape.style); break;
      case 5:
        Text(r.text.text);
        Handle(r.text.style);
        break;
      case 9:
        Handle(r.insert.block);
        Handle(r.insert.firstAttrib);
        Handle(r.insert.lastAttrib);
        Handle(r.insert.seqend);
        break;
      case 10:
        Text(r.attdef.value);
        Text(r.attdef.prompt);
        Text(r.attdef.tag);
        Handle(r.attdef.style);
        break;
      case 11:
        Text(r.attrib.value);
        Text(r.attrib.tag);
        Handle(r.attrib.style);
        break;
      case 15:
        Text(r.dimension.text);
        Handle(r.dimension.block);
        Handle(r.dimension.style);
        break;
      case 18:
        // Points are runs of three doubles. The count is widened before the multiplication, not
        // after, or the product could already have overflowed.
        Doubles(r.spline.fitPoints, 3 * int64_t{r.spline.fitCount});
        Doubles(r.spline.controlPoints, 3 * int64_t{r.spline.controlCount});
        if (r.spline.weighted) Doubles(r.spline.weights, r.spline.controlCount);
        Doubles(r.spline.knots, r.spline.knotCount);
        break;
      case 21:
        Text(r.mtext.text);
        Handle(r.mtext.style);
        break;
      case 16:
        if (r.viewport.frozenLayers && r.viewport.frozenCount > 0)
          Bytes(r.viewport.frozenLayers, size_t(r.viewport.frozenCount) * sizeof(int16_t));
        Handle(r.viewport.entityHeader);
        Handle(r.viewport.clipBoundary);
        Text(r.viewport.plotStyleSheet);
        break;
      case 22:
        Doubles(r.leader.vertices, 3 * int64_t{r.leader.vertexCount});
        Handle(r.leader.style);
        break;
      case 23:
        Text(r.tolerance.text);
        Handle(r.tolerance.style);
        break;
      case 24:
        Handle(r.mline.style);
        // A vertex has no line count of its own: each is read with the count of the whole mline.
        // The null tests sit in the loop conditions, so a missing array ends its loop before the
        // first access. Touch is used for the vertex because it holds the pointer to its lines.
        for (int32_t v = 0; r.mline.vertices && v < r.mline.vertexCount; ++v) {
          const MlineVertexRecord& mv = r.mline.vertices[v];
          Touch(&mv, sizeof mv);
          for (int32_t l = 0; mv.lines && l < r.mline.lineCount; ++l) {
            Doubles(mv.lines[l].segments, mv.lines[l].segmentCount);
            Doubles(mv.lines[l].fills, mv.lines[l].fillCount);
          }
        }
        break;
      case 26: Hatch(r.hatch); break;
      case 25:
        // Vertices are x, y pairs. Bulges and widths have counts of their own, which may differ
        // from the vertex count; the two width arrays share one.
        Doubles(r.lwpolyline.vertices, 2 * int64_t{r.lwpolyline.vertexCount});
        Doubles(r.lwpolyline.bulges, r.lwpolyline.bulgeCount);
        Doubles(r.lwpolyline.startWidths, r.lwpolyline.widthCount);
        Doubles(r.lwpolyline.endWidths, r.lwpolyline.widthCount);
        break;
      default: break;
    }
  }

  void Hatch(const DxfHatchTail& h) {
    Text(h.patternName);
    Doubles(h.seeds, 2 * int64_t{h.seedCount});
    for (int32_t i = 0; h.patternLines && i < h.patternLineCount; ++i) {
      Touch(&h.patternLines[i], sizeof h.patternLines[i]);
      Doubles(h.patternLines[i].dashes, h.patternLines[i].dashCount);
    }
    for (int32_t i = 0; h.paths && i < h.pathCount; ++i) {
      const HatchBoundaryPath& p = h.paths[i];
      Touch(&p, sizeof p);
      if (p.sources && p.sourceCount > 0) Touch(p.sources, size_t(p.sourceCount) * sizeof *p.sources);
      // Bit 2 of the flags says how the path is stored: flags 3 mean a polyline, flags 1 a list of
      // edges. The continue keeps a polyline's path from also being read as edges.
      if (p.flags & 2) {
        if (!p.path.polyline) continue;
        const HatchPolylinePathRecord& pl = *p.path.polyline;
        Doubles(pl.vertices, 2 * int64_t{pl.vertexCount});
        // Bulges have no count of their own and are read one for each vertex, so hasBulges has to
        // be tested first.
        if (pl.hasBulges) Doubles(pl.bulges, pl.vertexCount);
        continue;
      }
      for (int32_t e = 0; p.path.edges && e < p.edgeCount; ++e) {
        const HatchEdgeRecord& edge = p.path.edges[e];
        // Edges without data are left out here because the cases below dereference their pointers
        // without a test of their own.
        if (!edge.edge.data) continue;
        switch (edge.type) {
          case 1: Touch(edge.edge.line, sizeof *edge.edge.line); break;
          case 2: Touch(edge.edge.arc, sizeof *edge.edge.arc); break;
          case 3: Touch(edge.edge.ellipse, sizeof *edge.edge.ellipse); break;
          case 4: {
            const HatchSplineEdge& sp = *edge.edge.spline;
            Touch(&sp, sizeof sp);
            Doubles(sp.knots, sp.knotCount);
            Doubles(sp.controlPoints, 2 * int64_t{sp.controlCount});
            // The weights, one for each control point, may be missing: Doubles skips a null
            // pointer.
            Doubles(sp.weights, sp.controlCount);
            break;
          }
          default: break;
        }
      }
    }
  }

  int32_t slot_;
  // Not owned: the caller's result must outlive the walk.
  WalkResult* out_;
  uint64_t block_ = 0;
  // Handles in the order they were first met, which makes the look-ups, and so the checksum, the
  // same from run to run. seen_ only filters duplicates; looping over it instead would bring in
  // the unspecified order of a hash set.
  std::vector<uint64_t> lookups_;
  std::unordered_set<uint64_t> seen_;
};

// Appends n numbers named by axis: "start." with n = 3 gives "start.x", "start.y" and "start.z",
// and with n = 2 the z is left out. p must point to at least n doubles. An n above 3 would repeat
// names, which have to be unique within an entity.
void Add(std::vector<std::pair<std::string, double>>& v, const char* name, const double* p, int n) {
  for (int i = 0; i < n; ++i) v.emplace_back(std::string(name) + "xyz"[i % 3], p[i]);
}

}  // namespace

// The position in the table is the type number used by the cases of Record and TypeValues, so
// entries must not be moved. Numbers outside 1 to 30 give names such as "TYPE0" or "TYPE31". The
// names must hold no space, because CompareReadings cuts its count keys at the first one to get
// the type back.
std::string TypeName(int16_t type) {
  static const char* const names[] = {"?",         "LINE",     "POINT",   "CIRCLE",  "SHAPE",     "TEXT",
                                      "ARC",       "TRACE",    "SOLID",   "INSERT",  "ATTDEF",    "ATTRIB",
                                      "POLYLINE",  "VERTEX",   "3DFACE",  "DIMENSION", "VIEWPORT", "ELLIPSE",
                                      "SPLINE",    "RAY",      "XLINE",   "MTEXT",   "LEADER",    "TOLERANCE",
                                      "MLINE",     "LWPOLYLINE", "HATCH",  "TYPE27",  "3DSOLID",   "REGION",
                                      "BODY"};
  if (type >= 1 && type <= 30) return names[type];
  return "TYPE" + std::to_string(type);
}

// Gives the named numbers by which two readings are compared. The names carry meaning: "ngle" or
// "rotation" in one selects the angle tolerance, and digits after a lower-case letter are folded,
// so "vertex12.x" is reported as "vertex*.x". A name used twice in an entity would lose a value in
// the comparison's map. Types without a case give an empty list.
std::vector<std::pair<std::string, double>> TypeValues(const DxfEntityRecord& r) {
  std::vector<std::pair<std::string, double>> v;
  auto one = [&](const char* name, double d) { v.emplace_back(name, d); };
  switch (r.type) {
    case 1:
      Add(v, "start.", r.line.start, 3);
      Add(v, "end.", r.line.end, 3);
      break;
    case 2: Add(v, "point.", r.point.point, 3); break;
    case 3:
      Add(v, "centre.", r.circle.centre, 3);
      one("radius", r.circle.radius);
      break;
    case 4:
      Add(v, "insertion.", r.shape.insertion, 3);
      one("size", r.shape.size);
      one("rotation", r.shape.rotation);
      break;
    case 5:
      Add(v, "insertion.", r.text.insertion, 3);
      one("height", r.text.height);
      one("rotation", r.text.rotation);
      break;
    case 6:
      Add(v, "centre.", r.arc.centre, 3);
      one("radius", r.arc.radius);
      one("startAngle", r.arc.startAngle);
      one("endAngle", r.arc.endAngle);
      break;
    case 7:
    case 8:
    case 14:
      for (int i = 0; i < 4; ++i) Add(v, ("corner" + std::to_string(i + 1) + ".").c_str(), r.face.corners[i], 3);
      break;
    case 9:
      Add(v, "insertion.", r.insert.insertion, 3);
      Add(v, "scale.", r.insert.scale, 3);
      one("rotation", r.insert.rotation);
      break;
    case 10:
      Add(v, "insertion.", r.attdef.insertion, 3);
      one("height", r.attdef.height);
      break;
    case 11:
      Add(v, "insertion.", r.attrib.insertion, 3);
      one("height", r.attrib.height);
      break;
    case 12:
      // Only the lowest flag bit is kept, as 0 or 1: flags 9 give 1, flags 8 give 0. Differences
      // in the other bits do not show in the comparison.
      one("closed", r.polyline.flags & 1);
      one("elevation", r.polyline.point[2]);
      one("startWidth", r.polyline.startWidth);
      one("endWidth", r.polyline.endWidth);
      break;
    case 13:
      Add(v, "point.", r.vertex.point, 3);
      one("startWidth", r.vertex.startWidth);
      one("endWidth", r.vertex.endWidth);
      one("bulge", r.vertex.bulge);
      break;
    case 15:
      one("measurement", r.dimension.measurement);
      // The seven points are named point10 to point16, and all of them fold to "point*" in the
      // lists of known differences.
      for (int i = 0; i < 7; ++i)
        Add(v, ("point" + std::to_string(10 + i) + ".").c_str(), r.dimension.points[i], 3);
      break;
    case 17:
      Add(v, "centre.", r.ellipse.centre, 3);
      Add(v, "majorAxis.", r.ellipse.majorAxis, 3);
      one("ratio", r.ellipse.ratio);
      one("startParameter", r.ellipse.startParameter);
      one("endParameter", r.ellipse.endParameter);
      break;
    case 18:
      // Control point i starts at double 3 * i, so point 2 is at 6, 7 and 8. Here and in the loops
      // below, a null array adds no values, whatever its count says.
      for (int i = 0; r.spline.controlPoints && i < r.spline.controlCount; ++i)
        Add(v, ("control" + std::to_string(i) + ".").c_str(), r.spline.controlPoints + 3 * i, 3);
      for (int i = 0; r.spline.fitPoints && i < r.spline.fitCount; ++i)
        Add(v, ("fit" + std::to_string(i) + ".").c_str(), r.spline.fitPoints + 3 * i, 3);
      for (int i = 0; r.spline.knots && i < r.spline.knotCount; ++i)
        one(("knot" + std::to_string(i)).c_str(), r.spline.knots[i]);
      break;
    case 19:
    case 20:
      Add(v, "base.", r.ray.base, 3);
      Add(v, "direction.", r.ray.direction, 3);
      break;
    case 21:
      Add(v, "insertion.", r.mtext.insertion, 3);
      Add(v, "xAxis.", r.mtext.xAxis, 3);
      one("height", r.mtext.height);
      one("width", r.mtext.width);
      break;
    case 16:
      Add(v, "centre.", r.viewport.centre, 3);
      one("width", r.viewport.width);
      one("height", r.viewport.height);
      break;
    case 22:
      for (int i = 0; r.leader.vertices && i < r.leader.vertexCount; ++i)
        Add(v, ("vertex" + std::to_string(i) + ".").c_str(), r.leader.vertices + 3 * i, 3);
      break;
    case 23:
      Add(v, "insertion.", r.tolerance.insertion, 3);
      Add(v, "xAxis.", r.tolerance.xAxis, 3);
      break;
    case 24:
      one("scale", r.mline.scale);
      for (int i = 0; r.mline.vertices && i < r.mline.vertexCount; ++i)
        Add(v, ("vertex" + std::to_string(i) + ".").c_str(), r.mline.vertices[i].point, 3);
      break;
    case 26:
      one("elevation", r.hatch.elevation);
      for (int i = 0; r.hatch.seeds && i < r.hatch.seedCount; ++i)
        Add(v, ("seed" + std::to_string(i) + ".").c_str(), r.hatch.seeds + 2 * i, 2);
      for (int i = 0; r.hatch.paths && i < r.hatch.pathCount; ++i) {
        const HatchBoundaryPath& p = r.hatch.paths[i];
        const std::string path = "path" + std::to_string(i) + ".";
        // Names nest, as in "path0.vertex3.x" or "path0.edge2.start.x". A path flagged as a
        // polyline but without one falls through to the edge loop, where the flag is tested again
        // so that its pointer is not read as edges.
        if ((p.flags & 2) && p.path.polyline) {
          for (int32_t k = 0; p.path.polyline->vertices && k < p.path.polyline->vertexCount; ++k)
            Add(v, (path + "vertex" + std::to_string(k) + ".").c_str(), p.path.polyline->vertices + 2 * k, 2);
          continue;
        }
        for (int32_t k = 0; !(p.flags & 2) && p.path.edges && k < p.edgeCount; ++k) {
          const HatchEdgeRecord& e = p.path.edges[k];
          const std::string edge = path + "edge" + std::to_string(k) + ".";
          // Only lines, arcs and ellipses give values, and of an arc just the centre and radius.
          // Spline edges are read by Walker::Hatch but are not compared here.
          if (e.type == 1 && e.edge.line) {
            Add(v, (edge + "start.").c_str(), e.edge.line->start, 2);
            Add(v, (edge + "end.").c_str(), e.edge.line->end, 2);
          } else if (e.type == 2 && e.edge.arc) {
            Add(v, (edge + "centre.").c_str(), e.edge.arc->centre, 2);
            v.emplace_back(edge + "radius", e.edge.arc->radius);
          } else if (e.type == 3 && e.edge.ellipse) {
            Add(v, (edge + "centre.").c_str(), e.edge.ellipse->centre, 2);
            Add(v, (edge + "majorAxis.").c_str(), e.edge.ellipse->majorAxis, 2);
          }
        }
      }
      break;
    case 25:
      one("closed", r.lwpolyline.flags & 1);
      one("elevation", r.lwpolyline.elevation);
      one("constantWidth", r.lwpolyline.constantWidth);
      for (int32_t i = 0; r.lwpolyline.vertices && i < r.lwpolyline.vertexCount; ++i)
        Add(v, ("vertex" + std::to_string(i) + ".").c_str(), r.lwpolyline.vertices + 2 * i, 2);
      for (int32_t i = 0; r.lwpolyline.bulges && i < r.lwpolyline.bulgeCount; ++i)
        one(("bulge" + std::to_string(i)).c_str(), r.lwpolyline.bulges[i]);
      break;
    default: break;
  }
  return v;
}

// The slot must be open and is left open; closing it is up to the caller. Entities, calls and
// checksum are added to what out already holds, so a result to be compared should start fresh.
void WalkDrawing(int32_t slot, WalkResult* out) {
  Walker w(slot, out);
  w.Run();
}

// Opens, walks and closes a file. The slot returned is already closed, so only its sign is of use:
// 0 or more means that the drawing was read, a negative value that it did not open.
int32_t WalkFile(const char* path, WalkResult* out) {
  const int32_t slot = CDBStartFileReading(path);
  if (slot < 0) {
    char message[512] = {};
    CDBGetLastErrorMsg(message, sizeof message - 1);
    // On a failed open the checksum takes in each character of the message, not just a position as
    // in Walker::Bytes. Nothing is walked, so out->entities gets no entries, and there is no slot
    // to close.
    for (const char* c = message; *c; ++c) out->checksum = (out->checksum ^ uint8_t(*c)) * 0x100000001b3ull;
    CDBGetErrorMessage(CDBGetLastError(), message, sizeof message - 1);
    return slot;
  }
  WalkDrawing(slot, out);
  CDBEndOperation(slot);
  return slot;
}

}  // namespace drawingwalk
