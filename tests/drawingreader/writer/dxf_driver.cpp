// The framing of a DXF file around the library's writers.
#include "tests/drawingreader/writer/dxf_driver.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/entity.h"

namespace dxfdriver {

using namespace tolvex;

// Turns a session that has been read into a complete DXF file, section by section. Read loads a
// drawing and keeps its raw bytes beside the session; WriteDxfFile sets outputMode, opens the
// output and hands the session to Framer, which takes its version from that mode. Framer emits
// section and table markers itself and calls the library's writers for rows, block records and
// entities, all into the session's one output, so the order of calls is the order of the file.
// Handles, counts and block order must agree between sections, which is why several methods share
// AllBlocks and the same spare handles.
ReadDrawing Read(const std::string& path) {
  ReadDrawing r;
  std::ifstream in(path, std::ios::binary);
  r.inputBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  r.drawing = std::make_unique<DrawingSession>(path.c_str());
  r.result = r.drawing->OpenDrawingFile();
  return r;
}

// A dxfVersion within 12 to 15 wins; with any other value the DWG format decides, and a format not
// listed counts as 15.
int32_t InputVersion(const DrawingSession& d) {
  if (d.dxfVersion >= 12 && d.dxfVersion <= 15) return d.dxfVersion;
  switch (d.format) {
    case kFormatDwgR12: return 12;
    case kFormatDwgR13: return 13;
    case kFormatDwgR14: return 14;
    default: return 15;
  }
}

namespace {

class Framer {
 public:
  // The last two digits of outputMode are the version, so 15 and 115 both give 15. The mode must
  // therefore be set before a Framer is made.
  Framer(DrawingSession& d) : d_(d), version_(d.outputMode % 100) {}

  // Version 12 gets neither CLASSES nor OBJECTS; the other sections are written for every version.
  // The sentinel has to precede the first group, since a reader tells binary DXF by it.
  void Run() {
    if (d_.BinaryOutput()) {
      static const char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";
      d_.output.Put(kSentinel, sizeof kSentinel);  // with its NUL
    }
    Header();
    if (version_ >= 13) Classes();
    Tables();
    Blocks();
    Entities();
    if (version_ >= 13) Objects();
    d_.WriteDxfGroup(0, "EOF");
  }

 private:
  void Group(int32_t code, const char* text) { d_.WriteDxfGroup(code, text); }
  // The group code goes out first and its value second; Int16 below keeps the same order.
  void Handle(int32_t code, const DwgHandle& h) {
    d_.WriteDxfGroupCode(code);
    d_.WriteDxfHandle(h);
  }
  void Int16(int32_t code, int32_t v) {
    d_.WriteDxfGroupCode(code);
    d_.WriteDxfInt16(v);
  }
  void Section(const char* name) {
    Group(0, "SECTION");
    Group(2, name);
  }
  void EndSection() { Group(0, "ENDSEC"); }

  void Header() {
    Section("HEADER");
    static const char* const kVersions[] = {"AC1009", "AC1012", "AC1014", "AC1015"};
    Group(9, "$ACADVER");
    // The clamp keeps the index within the array: version 14 gives index 2, AC1014, and a version
    // below 12 gives AC1009.
    Group(1, kVersions[std::clamp(version_, 12, 15) - 12]);
    // Past every handle of the drawing and of the dictionaries the driver
    // numbers itself (writing changes nothing, so these are not taken).
    Group(9, "$HANDSEED");
    // Objects takes at most nextHandle, nextHandle + 1 and nextHandle + 2 for dictionaries without
    // a handle. With nextHandle at 0x50 these are 0x50 to 0x52, and the seed is 0x53.
    Handle(5, MakeHandle(d_.nextHandle + 3));
    EndSection();
  }

  void Classes() {
    Section("CLASSES");
    // Slots and nodes are different types, so both are brought into one form that can be sorted
    // together. The strings stay owned by the class table and are only pointed to.
    struct Entry {
      const char *dxfName, *className, *application;
      int32_t number, proxyFlags, wasAProxy, isAnEntity;
    };
    std::vector<Entry> entries;
    const dwg13::ClassTable& t = d_.classTable;
    // These four classes have fixed slots, and a slot with a number below 500 is left out. The
    // classes of others() are added without that test.
    for (const dwg13::ClassSlot* s : {&t.lwpolyline, &t.ole2frame, &t.rasterImage, &t.hatch})
      if (s->classNumber >= 500)
        entries.push_back({s->dxfName.c_str(), s->className.c_str(), s->applicationName.c_str(), s->classNumber,
                           s->proxyFlags, s->wasAProxy, s->isAnEntity});
    for (const dwg13::ClassNode& n : t.others())
      entries.push_back({n.dxfName.c_str(), n.className.c_str(), n.applicationName.c_str(), n.classNumber,
                         n.proxyFlags, n.wasAProxy, n.isAnEntity});
    // The reader numbers the classes in file order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
    for (const Entry& e : entries) {
      Group(0, "CLASS");
      Group(1, e.dxfName);
      Group(2, e.className);
      Group(3, e.application);
      d_.WriteDxfGroupCode(90);
      d_.WriteDxfInt32(e.proxyFlags);
      Int16(280, e.wasAProxy);
      Int16(281, e.isAnEntity);
    }
    EndSection();
  }

  // Writes one symbol table with its rows in index order. The subclass is a second 100 marker,
  // given for DIMSTYLE only; null leaves it out.
  void Table(const char* name, SymbolTable& table, const char* subclass) {
    Group(0, "TABLE");
    Group(2, name);
    Handle(5, table.handle);
    if (version_ == 15) Handle(330, DwgHandle{});
    if (version_ >= 13) Group(100, "AcDbSymbolTable");
    Int16(70, table.count());
    if (version_ >= 13 && subclass) Group(100, subclass);
    for (int32_t i = 0; i < table.count(); ++i) Check(WriteDxf(d_, *table.row(i)));
    Group(0, "ENDTAB");
  }

  // The one source of block order: the BLOCK_RECORD table and the BLOCKS section both walk this
  // list, so their entries match. Version 12 omits the two spaces, whose entities then appear in
  // ENTITIES alone.
  std::vector<const BlockRecordObject*> AllBlocks() {
    std::vector<const BlockRecordObject*> out;
    if (version_ >= 13) {
      out.push_back(&d_.blockList.modelSpace);
      out.push_back(&d_.blockList.paperSpace);
    }
    for (const BlockRecordObject* b : d_.blockList.blocks) out.push_back(b);
    return out;
  }

  void Tables() {
    Section("TABLES");
    Table("VPORT", d_.vports, nullptr);
    Table("LTYPE", d_.linetypes, nullptr);
    Table("LAYER", d_.layers, nullptr);
    Table("STYLE", d_.styles, nullptr);
    Table("VIEW", d_.views, nullptr);
    Table("UCS", d_.ucss, nullptr);
    Table("APPID", d_.appids, nullptr);
    Table("DIMSTYLE", d_.dimStyles, "AcDbDimStyleTable");
    if (version_ >= 13) {
      Group(0, "TABLE");
      Group(2, "BLOCK_RECORD");
      Handle(5, d_.header.blockTableHandle);
      if (version_ == 15) Handle(330, DwgHandle{});
      Group(100, "AcDbSymbolTable");
      const std::vector<const BlockRecordObject*> blocks = AllBlocks();
      // The count includes both spaces: three blocks in the list give 5.
      Int16(70, static_cast<int32_t>(blocks.size()));
      for (const BlockRecordObject* b : blocks) Check(WriteDxf(d_, *b));
      Group(0, "ENDTAB");
    }
    EndSection();
  }

  // Follows the next links to the end of the chain; a null first entity writes nothing.
  void Chain(const EntityObject* first) {
    for (const EntityObject* e = first; e; e = e->next) Check(e->WriteDxf(d_));
  }

  void Blocks() {
    Section("BLOCKS");
    for (const BlockRecordObject* b : AllBlocks()) {
      const BlockEntity* block = b->blockEntity;
      // The block entity's own name comes first, and the record's name stands in when the entity
      // or its name is missing.
      const char* name = block && block->name ? block->name : b->name;
      Group(0, "BLOCK");
      if (block) Handle(5, block->handle);
      if (version_ == 15) Handle(330, b->handle);
      if (version_ >= 13) Group(100, "AcDbEntity");
      // A block without an entity, or with a layer handle that has no name, goes on layer 0.
      Group(8, block ? d_.layers.NameOfHandle(block->layer) ? d_.layers.NameOfHandle(block->layer) : "0" : "0");
      if (version_ >= 13) Group(100, "AcDbBlockBegin");
      Group(2, name);
      Int16(70, b->flags);
      d_.WriteDxfPoint(10, b->basePoint[0], b->basePoint[1], b->basePoint[2]);
      Group(3, name);
      Group(1, b->xrefPath ? b->xrefPath : "");
      // The spaces' entities go into the ENTITIES section.
      const bool space = b == &d_.blockList.modelSpace || b == &d_.blockList.paperSpace;
      if (!space) Chain(b->firstEntity);
      if (b->endblkEntity) {
        // The stored end entity keeps its own data; without one a minimal ENDBLK is written,
        // because each BLOCK must be closed.
        Check(b->endblkEntity->WriteDxf(d_));
      } else {
        Group(0, "ENDBLK");
        if (version_ >= 13) Group(100, "AcDbEntity");
        Group(8, "0");
        if (version_ >= 13) Group(100, "AcDbBlockEnd");
      }
    }
    EndSection();
  }

  void Entities() {
    Section("ENTITIES");
    const int16_t seen = d_.dxfSectionsSeen;
    // The entity writers look at this session field, so it is changed for each space and put back
    // afterwards, leaving the session as it was for later writes.
    d_.dxfSectionsSeen = 0;
    Chain(d_.blockList.modelSpace.firstEntity);
    // Paper-space entities carry 67 = 1.
    d_.dxfSectionsSeen = 2;
    Chain(d_.blockList.paperSpace.firstEntity);
    d_.dxfSectionsSeen = seen;
    EndSection();
  }

  // A zero owner marks the root: its reactors group is dropped, but its 330 is still written as
  // zero.
  void Dictionary(const DwgHandle& handle, const DwgHandle& owner, const std::vector<std::pair<const char*, DwgHandle>>& entries) {
    Group(0, "DICTIONARY");
    Handle(5, handle);
    if (!HandleIsZero(owner)) {
      Group(102, "{ACAD_REACTORS");
      Handle(330, owner);
      Group(102, "}");
    }
    Handle(330, owner);
    Group(100, "AcDbDictionary");
    Int16(281, 1);
    for (const auto& [name, h] : entries) {
      Group(3, name);
      Handle(350, h);
    }
  }

  void Objects() {
    Section("OBJECTS");
    // Keeps a handle the drawing already has and otherwise takes nextHandle plus the spare. Each
    // caller needs its own spare below 3, or it would collide with another dictionary or reach the
    // seed written in the header.
    auto own = [&](const DwgHandle& h, uint64_t spare) { return HandleIsZero(h) ? MakeHandle(d_.nextHandle + spare) : h; };
    const DwgHandle root = own(d_.namedObjects.handle, 0);
    const DwgHandle layouts = own(d_.layouts.handle, 1), mlines = own(d_.mlineStyles.handle, 2);
    // The root dictionary has to be the first object of the section, and its two entries must
    // carry the same handles the dictionaries below are written with.
    Dictionary(root, DwgHandle{}, {{"ACAD_LAYOUT", layouts}, {"ACAD_MLINESTYLE", mlines}});
    std::vector<std::pair<const char*, DwgHandle>> layoutEntries, mlineEntries;
    for (int32_t i = 0; i < d_.layouts.count(); ++i) {
      const TableRecordObject* r = d_.layouts.row(i);
      layoutEntries.emplace_back(r->name ? r->name : "", r->handle);
    }
    for (int32_t i = 0; i < d_.mlineStyles.count(); ++i) {
      const TableRecordObject* r = d_.mlineStyles.row(i);
      mlineEntries.emplace_back(r->name ? r->name : "", r->handle);
    }
    Dictionary(layouts, root, layoutEntries);
    Dictionary(mlines, root, mlineEntries);
    for (int32_t i = 0; i < d_.layouts.count(); ++i) Check(WriteDxf(d_, *d_.layouts.row(i)));
    for (int32_t i = 0; i < d_.mlineStyles.count(); ++i) Check(WriteDxf(d_, *d_.mlineStyles.row(i)));
    ImageDefinitions(root);
    EndSection();
  }

  // The library keeps an IMAGE's definition by its handle only: each named
  // definition is written as an IMAGEDEF of the image's pixel size, so that
  // the IMAGE refers to an object of the file.
  void ImageDefinitions(const DwgHandle& owner) {
    // Handles already written. Two images sharing definition 0x2A yield one IMAGEDEF, sized by the
    // image met first; a second one would repeat the handle in the file.
    std::vector<uint64_t> done;
    auto chain = [&](const EntityObject* e) {
      for (; e; e = e->next) {
        const auto* image = dynamic_cast<const ImageEntity*>(e);
        if (!image || HandleIsZero(image->imageDefinition)) continue;
        const uint64_t h = HandleValue(image->imageDefinition);
        if (std::find(done.begin(), done.end(), h) != done.end()) continue;
        done.push_back(h);
        Group(0, "IMAGEDEF");
        Handle(5, image->imageDefinition);
        Handle(330, owner);
        Group(100, "AcDbRasterImageDef");
        d_.WriteDxfGroupCode(90);
        d_.WriteDxfInt32(0);
        Group(1, "");
        d_.WriteDxfGroupCode(10);
        d_.WriteDxfReal(image->size[0]);
        d_.WriteDxfGroupCode(20);
        d_.WriteDxfReal(image->size[1]);
        d_.WriteDxfGroupCode(11);
        d_.WriteDxfReal(1.0);
        d_.WriteDxfGroupCode(21);
        d_.WriteDxfReal(1.0);
        Int16(280, 1);
        Int16(281, 0);
      }
    };
    // Images may sit in either space or inside a block, so all three places are searched against
    // the one list.
    chain(d_.blockList.modelSpace.firstEntity);
    chain(d_.blockList.paperSpace.firstEntity);
    for (const BlockRecordObject* b : d_.blockList.blocks) chain(b->firstEntity);
  }

  void Check(int32_t rc) {
    if (rc != 0) failed_ = true;
  }

  DrawingSession& d_;
  int32_t version_;
  bool failed_ = false;
};

}  // namespace

int32_t WriteDxfFile(DrawingSession& d, const std::string& path, int32_t mode) {
  // Set before the output is opened and before Framer reads it. The session keeps this mode after
  // the call.
  d.outputMode = mode;
  if (d.OpenOutputFile(path.c_str()) != 0) return -1;
  Framer(d).Run();
  // Closing comes before the test of output.failed, so a failure while closing counts too.
  d.CloseDrawing();
  return d.output.failed ? -1 : 0;
}

}  // namespace dxfdriver
