// The *.cam database file: the stream of blocks written and read by
// SerializeDatabase, its thumbnail, and the open and save commands.
//
// Blocks: 1 thumbnail (a BMP image), 2 version, 3 header, 4 layers 0..50,
// 5 apertures 0..992, 6 legacy (read below 200), 7 NC tools, 8 block
// extents, 9 step-and-repeat records, 10 legacy (read below 163), 11 the
// process table, 12-14 stored values, 15 the custom-aperture library,
// 16 layer extents, 17 NC order and the user order list, 18 a spare int,
// 19 the objects.
#include <algorithm>
#include <cstring>

#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {
constexpr char kReadError[] = "Read Error!\n\nFormat Cannot be loaded.";
constexpr char kNewerVersion[] =
    "Open Database Warning:  Incompatible Version:\n\nIt was created with a Newer version of Vorplex!\nTo read "
    "this file, you must upgrade to version %d or better.";
constexpr char kLoadFailed[] = "Unable to read the database file:\n%s\n\nThe file is damaged or incomplete.";
constexpr char kCannotOpen[] = "Cannot Open File for Reading\n\nFile:%s";
constexpr char kReadOnly[] = "%s\nis Read-Only and can not be saved.";
constexpr char kCannotWrite[] = "Cannot Save File\n\nFile:%s\n%s";
constexpr int kThumbWidth = 160;
constexpr int kThumbHeight = 120;

// Writes the low byte first, so the result does not depend on the byte order of the machine.
// 0x0018 becomes the bytes 18 00.
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Shortens by bytes, not characters, and leaves a string of n bytes or fewer as it is. The loader
// uses it to hold texts from a file to the limits of the tables.
std::string Cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// Reads an int count that must be 0 or more and that the stream can hold
// with `minBytes` per item.
int ReadItemCount(Archive& ar, size_t minBytes) {
  int32_t n = ar.ReadInt();
  // Tested before the cast below, which would turn a negative number into a huge unsigned one.
  if (n < 0) throw ArchiveError(ArchiveError::kBadData, "negative count");
  // Divides what remains instead of multiplying the count, so the test cannot overflow. With 100
  // bytes left and 16 per item, 100 / 16 is 6, so a count of 7 is refused before any loop starts.
  if (minBytes > 0 && static_cast<size_t>(n) > ar.Remaining() / minBytes)
    throw ArchiveError(ArchiveError::kEndOfFile, "count beyond the end of the file");
  return n;
}

// The result can be null, so callers test it. The loader also compares pointers from the order
// list with those from the object list, and so relies on one object written in both places coming
// back as the same pointer.
COrvaneBeam* ReadBeamRef(Archive& ar) { return ar.ReadObjectAs<COrvaneBeam>(); }
}  // namespace

// Returns a complete 24-bit BMP. The picture comes from the registered source if it gives a
// consistent one, otherwise it is a plain white 160 by 120 image, so a save has a thumbnail even
// without a drawing surface.
std::string COrvaneDoc::BuildThumbnail() const {
  int w = kThumbWidth, h = kThumbHeight;
  std::string pixels;
  // Rounds a row up to a multiple of 4 bytes, as BMP requires. 160 pixels need 480 bytes and stay
  // at 480; 161 pixels need 483 and become 484.
  const size_t row0 = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
  bool drawn = false;
  if (ThumbnailSource* source = GetThumbnailSource()) {
    int vw = 0, vh = 0;
    std::string px;
    if (source->RenderThumbnail(*this, vw, vh, px) && vw > 0 && vh > 0) {
      size_t row = (static_cast<size_t>(vw) * 3 + 3) & ~size_t(3);
      // The source must have padded its rows the same way. Width, height and pixels are taken over
      // together or not at all, so the header below cannot disagree with the data that follows it.
      if (px.size() == row * static_cast<size_t>(vh)) {
        w = vw;
        h = vh;
        pixels = std::move(px);
        drawn = true;
      }
    }
  }
  if (!drawn) pixels.assign(row0 * static_cast<size_t>(h), static_cast<char>(0xFF));
  // The file header is 14 bytes and the info header 40; the pixels start right after them.
  const uint32_t offset = 14 + 40;
  std::string bmp;
  bmp.reserve(offset + pixels.size());
  bmp += "BM";
  // The total size is more than a BMP formality here: loading uses this field to find the end of
  // the thumbnail. The white image gives 54 + 480 * 120 = 57654.
  Put32(bmp, static_cast<uint32_t>(offset + pixels.size()));
  Put16(bmp, 0);
  Put16(bmp, 0);
  Put32(bmp, offset);
  Put32(bmp, 40);
  Put32(bmp, static_cast<uint32_t>(w));
  // A positive height means that the rows run from bottom to top.
  Put32(bmp, static_cast<uint32_t>(h));
  Put16(bmp, 1);
  Put16(bmp, 24);
  Put32(bmp, 0);
  Put32(bmp, static_cast<uint32_t>(pixels.size()));
  Put32(bmp, 2835);  // 72 dots per inch
  Put32(bmp, 2835);
  Put32(bmp, 0);
  Put32(bmp, 0);
  bmp += pixels;
  return bmp;
}

// One method handles both directions. Storing writes the current layout and nothing else, while
// loading branches on the version in the file, so a change of order or type in one half needs the
// same change in the other, along with a new version number and a branch for older files. Loading
// reports failure in two ways: false after it has shown its own message, or an ArchiveError that
// OpenDatabaseBytes catches and reports.
bool COrvaneDoc::SerializeDatabase(Archive& ar) {
  if (ar.IsStoring()) {
    std::string thumb = BuildThumbnail();
    ar.WriteBytes(thumb.data(), thumb.size());
    ar.WriteInt(kDatabaseVersion);
    // 3 header
    ar.WriteInt(m_nGerberFormat);
    ar.WriteInt(m_nIntDigits);
    ar.WriteInt(m_nDecimals);
    ar.WriteString(m_strApertureListFile);
    ar.WriteRect(m_rectExtents);
    ar.WriteInt(m_bNegativeView);
    ar.WriteInt(m_nUnits);
    ar.WriteInt(m_nCoordMode);
    ar.WriteInt(m_nZeroSuppression);
    ar.WriteDouble(m_dOriginX);
    ar.WriteDouble(m_dOriginY);
    ar.WriteInt(m_nPrintColor);
    ar.WriteInt(m_nPrintWhat);
    ar.WriteInt(m_nPrintScale);
    // The loader reads these seven values through a list of pointers in the same order; both lists
    // have to change together.
    for (int v : {m_bFill, m_bTranslucent, m_bGridOn, m_nSnap, m_bFilmBox, m_nCurrentAperture, m_nCurrentLayer})
      ar.WriteInt(v);
    ar.WriteDouble(m_dArcStep);
    ar.WriteString(m_strProgramFolder);
    ar.WriteInt(m_nSavedInt4);
    ar.WriteInt(m_nSaveReadOnlyPref);
    // 4 layers
    for (int i = 0; i <= kMaxLayer; ++i) {
      const size_t k = static_cast<size_t>(i);
      // A name list that is too short gives an empty string instead of a skipped record, because
      // the loader expects a record for each layer from 0 to kMaxLayer, with no count in front.
      ar.WriteString(k < m_astrLayerName.size() ? m_astrLayerName[k] : std::string());
      ar.WriteInt(m_anLayerClear[k]);
      ar.WriteInt(m_anLayerHidden[k]);
      ar.WriteColor(m_aclrLayerDraw[k]);
      ar.WriteColor(m_aclrLayerFlash[k]);
      ar.WriteInt(m_anLayerLastPass[k]);
      ar.WriteInt(m_anLayerNegative[k]);
      ar.WriteInt(m_anLayerOrder[k]);
      ar.WriteInt(m_anLayerLocked[k]);
      ar.WriteString(k < m_astrLayerType.size() ? m_astrLayerType[k] : std::string());
    }
    // 5 apertures
    for (int i = 0; i < kApertureSlots; ++i) {
      const size_t k = static_cast<size_t>(i);
      ar.WriteString(k < m_astrApertureShape.size() ? m_astrApertureShape[k] : std::string());
      ar.WriteDouble(m_pApertureSize[i].x);
      ar.WriteDouble(m_pApertureSize[i].y);
      ar.WriteString(k < m_astrApertureDefinition.size() ? m_astrApertureDefinition[k] : std::string());
    }
    // 7 NC tools 1..99
    for (int i = 1; i < kDrillToolCount; ++i) {
      const DrillTool& t = m_pDrillTools[i];
      ar.WriteDouble(t.m_dComp);
      ar.WriteInt(t.m_nDcode);
      ar.WriteDouble(t.m_dFeed);
      ar.WriteDouble(t.m_dSize);
      ar.WriteDouble(t.m_dSpeed);
      ar.WriteDouble(t.m_dTab);
      ar.WriteDouble(t.m_dDepth);
      ar.WriteInt(t.m_bPlated);
      ar.WriteString(t.m_szComment);
    }
    ar.WriteStringArray(m_astrStepRepeatExtent);  // 8
    ar.WriteStringArray(m_astrStepRepeat);        // 9
    // 11 process table
    for (int r = 0; r < kProcessTableRows; ++r) {
      const ProcessTableRow& row = m_pProcessTable[r];
      for (const std::string& t : row.m_aszText) ar.WriteString(t);
      for (double d : row.m_adValue) ar.WriteDouble(d);
      for (int v : row.m_anValue) ar.WriteInt(v);
    }
    ar.WriteInt(m_nSavedInt3);  // 12
    ar.WriteInt(m_nSavedInt1);  // 13
    ar.WriteInt(m_nSavedInt2);
    ar.WriteString(m_strSavedText);
    ar.WriteStringArray(m_astrSavedList);       // 14
    ar.WriteStringArray(m_astrCustomLibrary);   // 15
    // This table carries its own count, so a reader with a different number of slots can still
    // step over the whole block.
    ar.WriteInt(kLayerSlots);                   // 16
    for (int i = 0; i < kLayerSlots; ++i)
      ar.WriteRect(static_cast<size_t>(i) < m_aLayerExtents.size() ? m_aLayerExtents[static_cast<size_t>(i)] : CRect());
    // 17 NC order; only objects still in the document are listed
    ar.WriteInt(m_nNcOrderMode);
    ar.WriteInt(m_nSortBand);
    // The kept objects are gathered first because their number has to be written ahead of them.
    // The order list may still name objects that have left the document.
    std::vector<const COrvaneBeam*> order;
    for (COrvaneBeam* b : m_listUserOrder)
      if (b && m_listBeams.Contains(b)) order.push_back(b);
    ar.WriteInt(static_cast<int32_t>(order.size()));
    for (const COrvaneBeam* b : order) ar.WriteObject(b);
    ar.WriteInt(m_anLayerSpare[0]);  // 18
    ar.WriteCount(static_cast<uint32_t>(m_listBeams.GetCount()));  // 19
    for (COrvaneBeam* b : m_listBeams) ar.WriteObject(b);
    return true;
  }

  // ---- Loading ----
  RegisterBeamClass();
  // Has to run before the first field is read: it sizes the tables that are filled by index below,
  // and it supplies the values of fields an older file lacks, such as the layer types before 215.
  ResetDocument();
  // OpenDatabaseBytes sets the load version to 0 to say that the stream starts with a thumbnail.
  // With another value, reading starts directly at the version number.
  if (GetLoadVersion() == 0) {
    try {
      char bm[2];
      ar.ReadBytes(bm, 2);
      if (bm[0] != 'B' || bm[1] != 'M') throw ArchiveError(ArchiveError::kBadData, "no thumbnail");
      uint32_t size = ar.ReadDword();
      // Also keeps the subtraction below from wrapping round, since the size is unsigned.
      if (size < 14) throw ArchiveError(ArchiveError::kBadData, "bad thumbnail size");
      // The two letters and the size field, 6 bytes, have been read already. For a size of 57654
      // another 57648 are skipped, which leaves the stream at the version number.
      ar.Skip(size - 6);
    } catch (const ArchiveError&) {
      // The error is dealt with here and turned into false, so that the user does not get the
      // general load message as well.
      ui::AfxMessageBox(kReadError, ui::MB_ICONINFORMATION);
      return false;
    }
  }
  const int V = ar.ReadInt();
  // Stays set while the rest is read, and OpenDatabaseBytes takes the file version from it
  // afterwards.
  SetLoadVersion(V);
  if (V > kDatabaseVersion) {
    ui::AfxMessageBox(StrFormat(kNewerVersion, V), ui::MB_ICONINFORMATION);
    return false;
  }
  // Files before 147 hold object records this program cannot read.
  if (V < 147) throw ArchiveError(ArchiveError::kBadData, StrFormat("database version %d is too old", V));
  // 3 header
  m_nGerberFormat = ar.ReadInt();
  m_nIntDigits = ar.ReadInt();
  m_nDecimals = ar.ReadInt();
  m_strApertureListFile = ar.ReadString();
  m_rectExtents = ar.ReadRect();
  m_bNegativeView = ar.ReadInt();
  m_nUnits = ar.ReadInt();
  m_nCoordMode = ar.ReadInt();
  m_nZeroSuppression = ar.ReadInt();
  // The origin was stored as two whole numbers before 183. Reading doubles there would take the
  // wrong number of bytes and shift everything after them.
  if (V < 183) {
    m_dOriginX = ar.ReadInt();
    m_dOriginY = ar.ReadInt();
  } else {
    m_dOriginX = ar.ReadDouble();
    m_dOriginY = ar.ReadDouble();
  }
  m_nPrintColor = ar.ReadInt();
  m_nPrintWhat = ar.ReadInt();
  m_nPrintScale = ar.ReadInt();
  for (int* p : {&m_bFill, &m_bTranslucent, &m_bGridOn, &m_nSnap, &m_bFilmBox, &m_nCurrentAperture, &m_nCurrentLayer})
    *p = ar.ReadInt();
  m_dArcStep = ar.ReadDouble();
  m_strProgramFolder = ar.ReadString();
  m_nSavedInt4 = V >= 150 ? ar.ReadInt() : 0;
  if (V >= 163) ar.ReadInt();  // the read-only choice of the save that wrote the file
  // 4 layers
  for (int i = 0; i <= kMaxLayer; ++i) {
    const size_t k = static_cast<size_t>(i);
    m_astrLayerName[k] = ar.ReadString();
    // The file holds one name per layer, and both tables start from it.
    m_astrLayerFile[k] = m_astrLayerName[k];
    m_anLayerClear[k] = ar.ReadInt();
    m_anLayerHidden[k] = ar.ReadInt();
    m_aclrLayerDraw[k] = ar.ReadColor();
    m_aclrLayerFlash[k] = ar.ReadColor();
    m_anLayerLastPass[k] = ar.ReadInt();
    m_anLayerNegative[k] = ar.ReadInt();
    m_anLayerOrder[k] = ar.ReadInt();
    m_anLayerLocked[k] = ar.ReadInt();
    if (V >= 215) m_astrLayerType[k] = ar.ReadString();
  }
  // 5 apertures
  for (int i = 0; i < kApertureSlots; ++i) {
    m_astrApertureShape[static_cast<size_t>(i)] = ar.ReadString();
    m_pApertureSize[i].x = ar.ReadDouble();
    m_pApertureSize[i].y = ar.ReadDouble();
    m_astrApertureDefinition[static_cast<size_t>(i)] = ar.ReadString();
  }
  // 6 legacy block: every item the file holds is read (and dropped), so
  // that the stream stays in step whatever the count.
  if (V < 200) {
    int n = ReadItemCount(ar, 8);
    ar.Skip(static_cast<size_t>(n) * 8);
    for (int i = 0; i < n; ++i) ar.ReadString();
    for (int i = 0; i < n; ++i) ar.ReadInt();
  }
  // 7 NC tools
  if (V >= 180) {
    for (int i = 1; i < kDrillToolCount; ++i) {
      DrillTool& t = m_pDrillTools[i];
      t.m_dComp = ar.ReadDouble();
      t.m_nDcode = ar.ReadInt();
      t.m_dFeed = ar.ReadDouble();
      t.m_dSize = ar.ReadDouble();
      t.m_dSpeed = ar.ReadDouble();
      t.m_dTab = ar.ReadDouble();
      t.m_dDepth = ar.ReadDouble();
      if (V >= 217) {
        t.m_bPlated = ar.ReadInt();
        t.m_szComment = Cut(ar.ReadString(), DrillTool::kCommentMax);
      } else {
        t.m_bPlated = 0;
        t.m_szComment.clear();
      }
    }
  } else {
    // Each tool takes four ints, 16 bytes, but in two separate passes: first a pair for every
    // tool, then a second pair for every tool. This layout counts from slot 0, unlike the newer
    // one.
    int n = ReadItemCount(ar, 16);
    for (int i = 0; i < n; ++i) {
      int a = ar.ReadInt(), b = ar.ReadInt();
      // Entries beyond the table are still read and only their values dropped, otherwise the
      // second pass would start at the wrong place.
      if (i < kDrillToolCount) {
        m_pDrillTools[i].m_nDcode = a;
        m_pDrillTools[i].m_dSize = b;
      }
    }
    for (int i = 0; i < n; ++i) {
      int c = ar.ReadInt();
      ar.ReadInt();
      if (i < kDrillToolCount) m_pDrillTools[i].m_dFeed = c;
    }
  }
  m_astrStepRepeatExtent = ar.ReadStringArray();  // 8
  m_astrStepRepeat = ar.ReadStringArray();        // 9
  if (V < 163) ar.ReadStringArray();              // 10
  // 11 process table
  if (V >= 181) {
    for (int r = 0; r < kProcessTableRows; ++r) {
      ProcessTableRow& row = m_pProcessTable[r];
      for (std::string& t : row.m_aszText) t = Cut(ar.ReadString(), ProcessTableRow::kTextMax);
      for (double& d : row.m_adValue) d = ar.ReadDouble();
      // Files of version 181 hold three ints per row. The other three are set to 0 without
      // reading.
      const int ints = V < 182 ? 3 : 6;
      for (int k = 0; k < 6; ++k) row.m_anValue[k] = k < ints ? ar.ReadInt() : 0;
    }
  } else {
    // Each row is one line of text here. The minimum of 1 byte per string is enough to stop an
    // absurd count.
    int n = ReadItemCount(ar, 1);
    for (int r = 0; r < n; ++r) {
      std::string line = ar.ReadString();
      if (r >= kProcessTableRows) continue;
      // Each buffer holds 99 characters and the closing zero, matching the width in the format.
      // Entries 11 to 13 stay empty because those fields are read as ints.
      char t[15][100] = {};
      int i1 = 0, i2 = 0, i3 = 0;
      int got = StrScan(line.c_str(),
                        "%99s %99s %99s %99s %99s %99s %99s %99s %99s %99s %99s %d %d %d %99s", t[0], t[1], t[2],
                        t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], &i1, &i2, &i3, t[14]);
      // The first 14 fields are required. A row with fewer keeps the defaults from ResetDocument.
      if (got < 14) continue;
      ProcessTableRow& row = m_pProcessTable[r];
      for (int k = 0; k < 3; ++k) row.m_aszText[k] = t[k];
      // Fields 3 to 10 of the line become values 0 to 7. Value 8 comes from the last field, after
      // the three ints.
      for (int k = 0; k < 8; ++k) row.m_adValue[k] = AsciiToDouble(t[3 + k]);
      row.m_anValue[0] = i1;
      row.m_anValue[1] = i2;
      row.m_anValue[2] = i3;
      // A line of 14 fields has no ninth value and gets 6.0; with 15 fields the last one is
      // converted.
      row.m_adValue[8] = got >= 15 ? AsciiToDouble(t[14]) : 6.0;
    }
  }
  m_nSavedInt3 = V >= 148 ? ar.ReadInt() : 0;  // 12
  if (V >= 207) {                              // 13
    m_nSavedInt1 = ar.ReadInt();
    m_nSavedInt2 = ar.ReadInt();
    m_strSavedText = ar.ReadString();
  }
  if (V >= 209) m_astrSavedList = ar.ReadStringArray();  // 14
  m_astrCustomLibrary = ar.ReadStringArray();            // 15
  {                                                      // 16
    // A rectangle takes 16 bytes. Surplus ones are read and dropped.
    int n = ReadItemCount(ar, 16);
    for (int i = 0; i < n; ++i) {
      CRect r = ar.ReadRect();
      if (i < kLayerSlots) m_aLayerExtents[static_cast<size_t>(i)] = r;
    }
  }
  for (int i = 0; i < kUsedApertureSlots; ++i) {
    const std::string& def = m_astrApertureDefinition[static_cast<size_t>(i)];
    // The region is built only for a custom shape whose definition has at least one character
    // before its first star. A definition that starts with a star, or has none, is passed over.
    size_t star = def.find('*');
    if (m_astrApertureShape[static_cast<size_t>(i)] == "Custom" && star != std::string::npos && star > 0)
      BuildCustomApertureRegion(def, i);
  }
  // 17 and 19: objects are collected first and join the document only
  // when the whole stream has been read.
  std::vector<COrvaneBeam*> order;
  if (V >= 206) {
    m_nNcOrderMode = ar.ReadInt();
    m_nSortBand = ar.ReadInt();
    // The check allows for as little as 2 bytes per object reference, the same minimum as for the
    // object list below.
    int n = ReadItemCount(ar, 2);
    for (int i = 0; i < n; ++i) order.push_back(ReadBeamRef(ar));
  }
  if (V >= 211) m_anLayerSpare[0] = ar.ReadInt();  // 18
  uint32_t count = ar.ReadCount();                 // 19
  // Comes before the reserve, so that a damaged count cannot ask for a huge block of memory.
  if (count > ar.Remaining() / 2) throw ArchiveError(ArchiveError::kEndOfFile, "object count beyond the file");
  std::vector<COrvaneBeam*> objects;
  objects.reserve(count);
  for (uint32_t i = 0; i < count; ++i) objects.push_back(ReadBeamRef(ar));
  // Drops null entries and repeated references, so an object joins the document once, at its first
  // position in the file.
  for (COrvaneBeam* b : objects)
    if (b && !m_listBeams.Contains(b)) m_listBeams.AddTail(b);
  // Has to follow the loop above, because membership in the document decides which entries of the
  // order are kept.
  for (COrvaneBeam* b : order)
    if (b && m_listBeams.Contains(b)) m_listUserOrder.AddTail(b);
  // An object listed only in the order list belongs to no layer: dropped.
  for (ArchiveObject* o : ar.CreatedObjects()) {
    auto* b = static_cast<COrvaneBeam*>(o);
    if (!m_listBeams.Contains(b)) DestroyBeam(b);
  }
  return true;
}

// The file is read in full before OpenDatabaseBytes clears anything, so a file that cannot be read
// leaves the current document as it was. From then on a failure leaves an empty document.
bool COrvaneDoc::OnOpenDocument(const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    ui::AfxMessageBox(StrFormat(kCannotOpen, path.c_str()));
    return false;
  }
  if (!OpenDatabaseBytes(std::move(bytes), path)) return false;
  SetPathName(path);
  SetModifiedFlag(false);
  if (DocumentFrame* f = GetDocumentFrame()) f->ResetWorkspace();
  return true;
}

// Replaces the document with the contents of a memory block. The name serves only for the error
// message. The caller sets the path and the modified flag.
bool COrvaneDoc::OpenDatabaseBytes(std::string bytes, const std::string& name) {
  DeleteContents();
  Archive ar(std::move(bytes));
  bool ok = false;
  // The load version is put back on both ways out, since SerializeDatabase overwrites it with the
  // number found in the file.
  const int savedLoadVersion = GetLoadVersion();
  SetLoadVersion(0);
  try {
    ok = SerializeDatabase(ar);
  } catch (const ArchiveError&) {
    // Objects read so far belong to no list yet.
    for (ArchiveObject* o : ar.CreatedObjects()) {
      auto* b = static_cast<COrvaneBeam*>(o);
      if (!m_listBeams.Contains(b)) DestroyBeam(b);
    }
    ui::AfxMessageBox(StrFormat(kLoadFailed, name.c_str()));
    ok = false;
  }
  // Reached both after a caught error and after a plain false from SerializeDatabase. A message
  // has been shown in either case, so none follows.
  if (!ok) {
    SetLoadVersion(savedLoadVersion);
    // The open fails: nothing of the file stays, and the path is not
    // taken over (a later save must not overwrite the file with an empty
    // document).
    DeleteContents();
    ResetDocument();
    return false;
  }
  // Has to be taken before the next line puts the old load version back.
  m_nFileVersion = GetLoadVersion();
  SetLoadVersion(savedLoadVersion);
  return true;
}

// The whole file is built in memory before the disk is touched, so an error while building it
// cannot damage an existing file.
bool COrvaneDoc::OnSaveDocument(const std::string& path) {
  if (FileExists(path) && IsReadOnly(path)) {
    ui::AfxMessageBox(StrFormat(kReadOnly, path.c_str()));
    return false;
  }
  Archive ar;
  SerializeDatabase(ar);
  std::string error;
  if (!WriteFileAtomic(path, ar.Bytes(), &error)) {
    ui::AfxMessageBox(StrFormat(kCannotWrite, path.c_str(), error.c_str()));
    return false;
  }
  // The path and the modified flag change only after a successful write. If it fails, the document
  // still counts as changed.
  SetPathName(path);
  SetModifiedFlag(false);
  return true;
}

void COrvaneDoc::DoSaveAs() {
  ui::FileDialogRequest req;
  req.open = false;
  req.defaultExt = "cam";
  req.fileName = PathTitle(m_strTitle.empty() ? std::string("Untitled") : m_strTitle);
  req.overwritePrompt = true;
  req.showReadOnly = true;
  req.filter = "Database File (*.cam) |*.cam||";
  ui::FileDialogResult res = ui::Host().FileDialog(req);
  // A cancelled dialog leaves the document and its path alone.
  if (!res.ok || res.paths.empty()) return;
  // Set before saving because the header stores this value. Both menu commands clear it again
  // afterwards.
  m_nSaveReadOnlyPref = res.readOnlyChecked ? 1 : 0;
  OnSaveDocument(res.paths[0]);
}

// Saves straight to the known path only if that file exists, is writable and no read-only choice
// is pending. In all other cases the user is asked for a name.
void COrvaneDoc::OnFileSave() {
  const std::string& path = m_strPathName;
  if (path.empty() || !FileExists(path) || IsReadOnly(path) || m_nSaveReadOnlyPref)
    DoSaveAs();
  else
    OnSaveDocument(path);
  m_nSaveReadOnlyPref = 0;
}

void COrvaneDoc::OnFileSaveAs() {
  DoSaveAs();
  m_nSaveReadOnlyPref = 0;
}

}  // namespace vorplex
