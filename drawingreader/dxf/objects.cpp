// The DXF OBJECTS section: the root dictionary and the five dictionaries it
// names (groups, multiline styles, layouts, plot settings, plot-style
// names), the multiline styles and the layouts.  Every other object is
// passed over.
#include <cstring>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

// Narrows to the 16 bits the row fields hold. The call also consumes the group's value, so it
// belongs exactly once to each group code that has been read.
int16_t Int16(DrawingStream& s) { return static_cast<int16_t>(s.ReadDxfInt16()); }
DwgHandle Handle(DrawingStream& s) { return MakeHandle(s.ReadDxfHandle()); }

// Matches one axis of a point whose axes lie ten codes apart. With base 10 and n 2, code 10 fills
// p[0] and code 20 fills p[1]; code 30 returns false with its value still unread, so the caller
// must then read or skip it. True means the value has been consumed.
bool Coord(DrawingStream& s, int16_t code, int16_t base, double* p, int n) {
  for (int i = 0; i < n; ++i) {
    if (code == base + 10 * i) {
      p[i] = s.ReadDxfDouble();
      return true;
    }
  }
  return false;
}

// A 102 bracket: with a 330 after it, "{ACAD_REACTORS" gives the reactor
// handle and any other bracket the owner handle.  A 102 followed by
// another code leaves that group to the caller's loop.
void Bracket(DrawingStream& s, DwgHandle* reactor, DwgHandle* owner, bool* pair) {
  const char* text = s.ReadDxfValueText();
  // The comparison is made before the next group code is read, because the value text does not
  // outlive that read. A missing text counts as a bracket other than the reactors.
  const bool reactors = text && CompareNoCase(text, "{ACAD_REACTORS") == 0;
  // The closing "}" is a 102 group as well, so it comes through here too. For 102
  // "{ACAD_REACTORS", 330 1F, 102 "}", 330 C the first call stores 1F as the reactor, and the
  // second call, made for the "}", stores C as the owner.
  const int16_t next = s.ReadDxfGroupCode();
  if (next != 330) {
    s.PushBackGroupCode(next);
    if (pair) *pair = false;
    return;
  }
  const DwgHandle h = Handle(s);
  *(reactors ? reactor : owner) = h;
  if (pair) *pair = true;
}

// The common part of the kept dictionaries: 102/330 brackets, 281 the
// cloning flag, everything else passed to extra() and, when not taken
// there, skipped.  Returns the code that ended the object.
template <typename Extra>
int16_t DictionaryGroups(DrawingSession& d, DwgHandle* reactor, DwgHandle* owner, int16_t* cloning,
                         Extra extra) {
  DrawingStream& s = d.stream;
  for (;;) {
    const int16_t code = s.ReadDxfGroupCode();
    // Code 0 starts the next object and -1 is the end of the data. Either one is handed back so
    // that the object loop can go on from it without reading the code again.
    if (code <= 0) return code;
    if (code == 102) {
      bool pair = false;
      Bracket(s, reactor, owner, &pair);
      // Both values of the bracket are already consumed here, so the result of extra() is ignored
      // and extra() must not read from the stream for code 102.
      extra(code, pair);
      continue;
    }
    if (code == 281) {
      *cloning = Int16(s);
      continue;
    }
    // The contract with extra() is that true means it has read the value. Returning true without
    // reading, or false after reading, would put the stream out of step with the group codes.
    if (!extra(code, false)) s.SkipDxfValue(code);
  }
}

int16_t ReadKeptDictionary(DrawingSession& d, KeptDictionary& k, const DwgHandle& handle) {
  // The handle comes in as an argument because ReadDictionary has already consumed group 5 to find
  // out which dictionary this is.
  k.handle = handle;
  return DictionaryGroups(d, &k.reactor, &k.owner, &k.cloningFlag, [](int16_t, bool) { return false; });
}

// The plot-style-name dictionary: its own handle, the default entry and
// the last entry.
int16_t ReadPlotStyleDictionary(DrawingSession& d) {
  DrawingStream& s = d.stream;
  KeptDictionary& k = d.plotStyleDictionary;
  // This object arrives straight from the object loop with its group 5 unread, so the handle is
  // picked up here, unlike in the readers that ReadDictionary calls. Each 350 overwrites the one
  // before it, and the entry names in group 3 are skipped.
  return DictionaryGroups(d, &k.reactor, &k.owner, &k.cloningFlag, [&](int16_t code, bool) {
    switch (code) {
      case 5: k.handle = Handle(s); return true;
      case 340: k.defaultEntry = Handle(s); return true;
      case 350: k.entry = Handle(s); return true;
      default: return false;
    }
  });
}

int16_t ReadMlineStyleDictionary(DrawingSession& d, const DwgHandle& handle) {
  SymbolTable& t = d.mlineStyles;
  t.handle = handle;
  // For version 12 input the handle from the file is replaced by a newly allocated one, just as
  // ReadMlineStyle does for the rows.
  if (d.dxfVersion == 12) t.handle = d.AllocateHandle();
  return DictionaryGroups(d, &t.reactor, &t.owner, &t.cloningFlag, [](int16_t, bool) { return false; });
}

int16_t ReadLayoutDictionary(DrawingSession& d, const DwgHandle& handle) {
  DrawingStream& s = d.stream;
  SymbolTable& t = d.layouts;
  t.handle = handle;
  // Carries the row from a name in group 3 to the handle in the 350 that follows it, since the two
  // arrive in separate calls of the lambda.
  LayoutRow* last = nullptr;
  return DictionaryGroups(d, &t.reactor, &t.owner, &t.cloningFlag, [&](int16_t code, bool pair) {
    if (code == 102) {
      // The bracket's values are already read, so nothing is consumed here. The dictionary's
      // handle is registered when a 330 followed the bracket.
      if (pair) d.RegisterReadHandle(t.handle);
      return true;
    }
    if (code == 3) {
      // Each name makes a row at once, still unfilled. ReadLayout later finds it by the handle set
      // below, or takes the rows in this order.
      last = AddLayoutRow(d, s.ReadDxfValueText());
      return true;
    }
    if (code == 350) {
      const DwgHandle h = Handle(s);
      // A handle before any name is ignored.
      if (last) {
        last->handle = h;
        d.RegisterReadHandle(h);
      }
      return true;
    }
    return false;
  });
}

// One LAYOUT object.  The row it fills is the one whose handle its group 5
// names; without such a row, the next row of the dictionary's list; after
// the list, a new row.
int16_t ReadLayout(DrawingSession& d) {
  DrawingStream& s = d.stream;
  SymbolTable& t = d.layouts;
  // The values gather in a scratch row, because the row to fill is chosen after the whole object
  // has been read.
  LayoutRow v;
  DwgHandle own{};
  bool hasOwn = false;
  bool layoutPart = false;
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    // Points are tried before the switch. The eight bases 10 to 17 with steps of ten cannot
    // collide with each other, and none of their codes is a case below. Codes 30 and 31 match
    // nothing, as the limits have two axes, and end in the default branch.
    if (Coord(s, code, 10, v.limitsMin, 2) || Coord(s, code, 11, v.limitsMax, 2) ||
        Coord(s, code, 12, v.insertionBase, 3) || Coord(s, code, 13, v.ucsOrigin, 3) ||
        Coord(s, code, 14, v.extentsMin, 3) || Coord(s, code, 15, v.extentsMax, 3) ||
        Coord(s, code, 16, v.ucsXAxis, 3) || Coord(s, code, 17, v.ucsYAxis, 3))
      continue;
    switch (code) {
      case 5:
        own = Handle(s);
        hasOwn = true;
        break;
      case 100: {
        const char* sub = s.ReadDxfValueText();
        if (sub && CompareNoCase(sub, "AcDbLayout") == 0) layoutPart = true;
        break;
      }
      // Groups 1 and 70 occur in both halves of the object, and the subclass marker decides
      // between them. With 1 "A", 100 "AcDbLayout", 1 "B", the page setup name becomes "A" and the
      // layout name "B".
      case 1: (layoutPart ? v.layoutName : v.pageSetupName) = s.ReadDxfString(); break;
      case 2: v.printerName = s.ReadDxfString(); break;
      case 4: v.paperSize = s.ReadDxfString(); break;
      case 6: v.plotView = s.ReadDxfString(); break;
      case 7: v.styleSheet = s.ReadDxfString(); break;
      case 40: v.leftMargin = s.ReadDxfDouble(); break;
      case 41: v.bottomMargin = s.ReadDxfDouble(); break;
      case 42: v.rightMargin = s.ReadDxfDouble(); break;
      case 43: v.topMargin = s.ReadDxfDouble(); break;
      case 44: v.paperWidth = s.ReadDxfDouble(); break;
      case 45: v.paperHeight = s.ReadDxfDouble(); break;
      case 46: v.plotOrigin[0] = s.ReadDxfDouble(); break;
      case 47: v.plotOrigin[1] = s.ReadDxfDouble(); break;
      case 48: v.windowLowerLeft[0] = s.ReadDxfDouble(); break;
      case 49: v.windowLowerLeft[1] = s.ReadDxfDouble(); break;
      case 140: v.windowUpperRight[0] = s.ReadDxfDouble(); break;
      case 141: v.windowUpperRight[1] = s.ReadDxfDouble(); break;
      case 142: v.scaleNumerator = s.ReadDxfDouble(); break;
      case 143: v.scaleDenominator = s.ReadDxfDouble(); break;
      case 146: v.elevation = s.ReadDxfDouble(); break;
      case 147: v.scaleFactor = s.ReadDxfDouble(); break;
      case 148: v.paperImageOrigin[0] = s.ReadDxfDouble(); break;
      case 149: v.paperImageOrigin[1] = s.ReadDxfDouble(); break;
      case 70: (layoutPart ? v.layoutFlags : v.plotLayoutFlags) = Int16(s); break;
      case 71: v.tabOrder = Int16(s); break;
      case 72: v.paperUnits = Int16(s); break;
      case 73: v.plotRotation = Int16(s); break;
      case 74: v.plotType = Int16(s); break;
      case 75: v.scaleType = Int16(s); break;
      case 76: v.ucsOrthoType = Int16(s); break;
      case 102: Bracket(s, &v.reactor, &v.owner, nullptr); break;
      // A plain 330 lands here and the last one wins. The owner's 330 directly after the closing
      // "}" does not, because Bracket has taken it by then.
      case 330: v.paperSpaceBlock = Handle(s); break;
      case 331: v.lastViewport = Handle(s); break;
      case 345: v.ucs = Handle(s); break;
      case 346: v.baseUcs = Handle(s); break;
      default: s.SkipDxfValue(code); break;
    }
  }
  LayoutRow* row = nullptr;
  // Rows already filled are passed over, so a second LAYOUT with the same handle cannot overwrite
  // the first; it falls through to the cursor search instead.
  for (int32_t i = 0; hasOwn && !row && i < t.count(); ++i) {
    auto* r = static_cast<LayoutRow*>(t.row(i));
    if (!r->filled && SameHandle(r->handle, own)) row = r;
  }
  // The cursor lives in the table and so carries on from one LAYOUT object to the next. With rows
  // A, B, C and the cursor at 0, an object without a handle takes A; if another then fills B by
  // its handle, the next one without a handle steps over B and takes C.
  while (!row && t.recordCursor < t.count()) {
    auto* r = static_cast<LayoutRow*>(t.row(t.recordCursor++));
    if (!r->filled) row = r;
  }
  if (!row) {
    row = AddLayoutRow(d, v.layoutName);
    row->handle = hasOwn ? own : d.AllocateHandle();
  }
  // The row keeps its name and handle.
  const char* name = row->name;
  // Name and handle are saved first because the assignment below replaces the whole row with the
  // scratch values.
  const DwgHandle handle = row->handle;
  *row = v;
  // The dictionary's name has priority over the one in the object, which serves just for a row
  // without a name.
  row->name = name ? name : v.layoutName;
  row->handle = handle;
  // This has to follow the copy, which would otherwise overwrite the mark. The two searches above
  // rely on it.
  row->filled = 1;
  t.parentDictionary = d.namedObjects.handle;
  return code;
}

// One MLINESTYLE object, appended to the multiline-style table.
int16_t ReadMlineStyle(DrawingSession& d) {
  DrawingStream& s = d.stream;
  SymbolTable& t = d.mlineStyles;
  auto* row = static_cast<MlineStyleRow*>(t.NewRow(d));
  int32_t element = 0;
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    // Points at the element being filled, or is null before group 71 has made the array and after
    // the last element is closed. With 71 = 2, the groups 49, 62, 6 fill element 0, the next three
    // fill element 1, and any further ones are read and dropped.
    MlineStyleElement* e = row->elements && element < row->elementCount ? &row->elements[element] : nullptr;
    switch (code) {
      case 2: row->name = s.ReadDxfString(); break;
      case 5:
        row->handle = Handle(s);
        d.RegisterReadHandle(row->handle);
        break;
      case 70: row->flags = Int16(s); break;
      case 3: row->description = s.ReadDxfString(); break;
      // The file gives degrees and the row keeps radians: 90 becomes about 1.5708.
      case 51: row->startAngle = s.ReadDxfDouble() * kDegreesToRadians; break;
      case 52: row->endAngle = s.ReadDxfDouble() * kDegreesToRadians; break;
      case 71: {
        const int32_t n = CheckedCount(d, Int16(s), 3 * 4);
        // The array is made once. A second 71 has its value read but changes neither the array nor
        // the count, so elements already filled are kept.
        if (!row->elements && n > 0) {
          row->elements = d.pool->NewArray<MlineStyleElement>(static_cast<size_t>(n));
          for (int32_t i = 0; i < n; ++i) {
            row->elements[i].colour = -1;
            // 32767 stays in place when the element gets no group 6; WriteMlineStyle turns that
            // index back into the BYLAYER linetype.
            row->elements[i].linetypeIndex = 32767;
          }
          row->elementCount = n;
        }
        break;
      }
      case 62: {
        const int16_t c = Int16(s);
        // The same code has two meanings, told apart by position: before the array exists it is
        // the fill colour of the style, afterwards the colour of the current element.
        if (!row->elements)
          row->fillColour = c;
        else if (e)
          e->colour = c;
        break;
      }
      case 49: {
        const double v = s.ReadDxfDouble();
        if (e) e->offset = v;
        break;
      }
      case 6: {
        // The linetype closes the element.
        const char* name = s.ReadDxfValueText();
        if (!e) break;
        // -1 marks a name that is not in the linetype table; the writer then puts out an empty
        // name. The search needs the linetype rows to be loaded already, and its upper bound keeps
        // the index within 16 bits.
        e->linetypeIndex = -1;
        for (int32_t i = 0; name && i < d.linetypes.count() && i <= INT16_MAX; ++i) {
          const char* n = d.linetypes.row(i)->name;
          if (n && CompareNoCase(n, name) == 0) {
            e->linetypeIndex = static_cast<int16_t>(i);
            break;
          }
        }
        // Moving on happens here and nowhere else, so an element's 49 and 62 must come before its
        // 6.
        ++element;
        break;
      }
      default: s.SkipDxfValue(code); break;
    }
  }
  // A style without group 5 gets a new handle, and version 12 input gets one even if the file gave
  // a handle.
  if (d.dxfVersion == 12 || HandleIsZero(row->handle)) row->handle = d.AllocateHandle();
  t.Append(row);
  t.parentDictionary = d.namedObjects.handle;
  return code;
}

// The first DICTIONARY object: the root dictionary with the five entries
// that the library keeps.
int16_t ReadRootDictionary(DrawingSession& d) {
  DrawingStream& s = d.stream;
  NamedObjectDictionary& root = d.namedObjects;
  HeaderVariables& h = d.header;
  const char* entry = nullptr;
  char name[64] = {};
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) return code;
    switch (code) {
      case 5:
        // Kept in the header as well as in the dictionary. The layout and multiline style readers
        // later take the root's handle from here as the parent of their tables.
        root.handle = h.namedObjectsHandle = Handle(s);
        d.RegisterReadHandle(root.handle);
        break;
      case 3: {
        // The value text lives only until the next read: keep a copy.
        const char* t = s.ReadDxfValueText();
        std::memset(name, 0, sizeof name);
        // At most 63 bytes are copied into the cleared buffer, so the terminator remains. A longer
        // name is cut, which does no harm to the matching, as the names compared below are far
        // shorter.
        if (t) std::memcpy(name, t, strnlen(t, sizeof name - 1));
        entry = t ? name : nullptr;
        break;
      }
      case 350: {
        // The handle is read before the test for a name, so that the stream stays in step even
        // when the entry is ignored.
        const DwgHandle e = Handle(s);
        if (!entry) break;
        DwgHandle* slot = nullptr;
        // Each match stores the handle twice: in the session for the object concerned, and through
        // slot in the header, where ReadDictionary looks it up to choose a reader. The root
        // therefore has to be read before the dictionaries it names.
        if (CompareNoCase(entry, "ACAD_GROUP") == 0) {
          d.groupDictionaryHandle = e;
          slot = &h.groupDictionaryHandle;
        } else if (CompareNoCase(entry, "ACAD_MLINESTYLE") == 0) {
          d.mlineStyles.handle = e;
          slot = &h.mlineStyleDictionaryHandle;
        } else if (CompareNoCase(entry, "ACAD_LAYOUT") == 0) {
          d.layouts.handle = e;
          slot = &h.layoutDictionaryHandle;
        } else if (CompareNoCase(entry, "ACAD_PLOTSETTINGS") == 0) {
          d.plotSettingsDictionary.handle = e;
          slot = &h.plotSettingsDictionaryHandle;
        } else if (CompareNoCase(entry, "ACAD_PLOTSTYLENAME") == 0) {
          d.plotStyleDictionary.handle = e;
          slot = &h.plotStyleDictionaryHandle;
        }
        // Other entries are not recorded, so RootEntry cannot find them when writing.
        if (!slot) break;
        *slot = e;
        root.AddEntry(d, entry, e);
        d.RegisterReadHandle(e);
        break;
      }
      case 281: root.cloningFlag = Int16(s); break;
      case 330: root.owner = Handle(s); break;
      default: s.SkipDxfValue(code); break;
    }
  }
}

// A later DICTIONARY object, read by the reader of the dictionary its
// handle names; any other is passed over.
int16_t ReadDictionary(DrawingSession& d) {
  DrawingStream& s = d.stream;
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) return code;
    if (code == 5) break;
    // Groups ahead of the handle are dropped, since the reader that should get them is not known
    // until group 5 arrives.
    s.SkipDxfValue(code);
  }
  const DwgHandle h = Handle(s);
  const HeaderVariables& hv = d.header;
  if (SameHandle(h, hv.groupDictionaryHandle)) return ReadKeptDictionary(d, d.groupDictionary, h);
  if (SameHandle(h, hv.mlineStyleDictionaryHandle)) return ReadMlineStyleDictionary(d, h);
  if (SameHandle(h, hv.layoutDictionaryHandle)) return ReadLayoutDictionary(d, h);
  if (SameHandle(h, hv.plotSettingsDictionaryHandle)) return ReadKeptDictionary(d, d.plotSettingsDictionary, h);
  // A plot-style dictionary that comes as a plain DICTIONARY has just its common groups kept; the
  // default entry and last entry are read from the ACDBDICTIONARYWDFLT form.
  if (SameHandle(h, hv.plotStyleDictionaryHandle)) return ReadKeptDictionary(d, d.plotStyleDictionary, h);
  // The remaining groups are drained so that the object loop gets the code of the next object.
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) return code;
    s.SkipDxfValue(code);
  }
}

}  // namespace

LayoutRow* AddLayoutRow(DrawingSession& d, const char* name) {
  auto* row = static_cast<LayoutRow*>(d.layouts.NewRow(d));
  // The name is copied into the pool because ReadLayoutDictionary passes text that is lost at the
  // next read. The handle is left for the caller to set.
  row->name = name ? d.pool->CopyString(name) : nullptr;
  d.layouts.Append(row);
  return row;
}

// Walks the section one object at a time. A group 0 value names the object, its reader consumes
// the groups up to the next code of 0 or less, and that code is carried round the loop, so no code
// is read twice. Unknown objects are passed over group by group. Returns the code after ENDSEC, or
// -1 if the data ends first.
int16_t DrawingSession::ReadDxfObjects() {
  namedObjects = NamedObjectDictionary{};
  bool rootRead = false;
  int16_t code = stream.ReadDxfGroupCode();
  // Every group consumes at least one byte, so the loop ends with the data.
  while (code != -1) {
    const char* value = stream.SkipDxfValue(code);
    // Object names count only as group 0 values.
    if (code != 0) {
      code = stream.ReadDxfGroupCode();
      continue;
    }
    if (!value) return -1;
    if (CompareNoCase(value, "EndSec") == 0) return stream.ReadDxfGroupCode();
    if (CompareNoCase(value, "Dictionary") == 0) {
      // Position alone makes the first DICTIONARY the root; its handle is not compared with
      // anything.
      code = rootRead ? ReadDictionary(*this) : ReadRootDictionary(*this);
      rootRead = true;
    } else if (CompareNoCase(value, "ACDBDICTIONARYWDFLT") == 0) {
      code = ReadPlotStyleDictionary(*this);
    } else if (CompareNoCase(value, "LAYOUT") == 0) {
      code = ReadLayout(*this);
    } else if (CompareNoCase(value, "MlineStyle") == 0) {
      code = ReadMlineStyle(*this);
    } else {
      code = stream.ReadDxfGroupCode();
    }
  }
  return -1;
}

}  // namespace tolvex
