// camdrive subcommands for database files: cam-info lists what a *.cam
// file holds, cam-copy loads one and saves it again.
#include <cstdio>
#include <map>

#include "camdrive/camdrive.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"

namespace camdrive {
namespace {

using vorplex::COrvaneDoc;

// A document that reads without asking anything: the headless host
// answers every question, and messages go to stderr.
class QuietHost : public vorplex::ui::HeadlessHost {
 public:
  // Yes/no boxes return before anything is printed, so a declined question leaves no trace on
  // stderr. A box with another set of buttons is printed and then passed on, and the base host's
  // answer is the one returned.
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    // Questions (such as where the program folder is) are declined.
    if ((type & vorplex::ui::MB_TYPEMASK) == vorplex::ui::MB_YESNO) return vorplex::ui::IDNO;
    std::fprintf(stderr, "camdrive: %s\n", text.c_str());
    return HeadlessHost::MessageBox(text, caption, type);
  }
};

// The document is reset first, so the read starts from the state of a new document. kInputDatabase
// tells LoadInputs to take the path as a database.
bool Load(COrvaneDoc& doc, const std::string& path) {
  doc.OnNewDocument();
  return LoadInputs(doc, {path}, kInputDatabase);
}

int RunInfo(const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError("usage: camdrive cam-info FILE.cam");
  QuietHost host;
  vorplex::ui::SetHost(&host);
  COrvaneDoc doc;
  bool ok = Load(doc, args[0]);
  // The host is a local object, so its pointer is taken back before the function can return, on
  // failure as well as on success.
  vorplex::ui::SetHost(nullptr);
  if (!ok) return Failure("cannot read " + args[0]);
  std::printf("version %d\n", doc.GetFileVersion());
  std::printf("format %d, digits %d.%d, units %s, %s, zero suppression %d\n", doc.m_nGerberFormat,
              doc.m_nIntDigits, doc.m_nDecimals, doc.m_nUnits == 1 ? "mm" : "inch",
              doc.m_nCoordMode == 1 ? "incremental" : "absolute", doc.m_nZeroSuppression);
  std::printf("origin %s, %s mils\n", vorplex::StrFormat("%.3f", doc.m_dOriginX).c_str(),
              vorplex::StrFormat("%.3f", doc.m_dOriginY).c_str());
  std::printf("extents %d %d %d %d\n", doc.m_rectExtents.left, doc.m_rectExtents.top, doc.m_rectExtents.right,
              doc.m_rectExtents.bottom);
  std::printf("objects %d\n", doc.m_listBeams.GetCount());
  std::map<int, int> perLayer, perDcode;
  for (vorplex::COrvaneBeam* b : doc.m_listBeams) {
    ++perLayer[b->m_nLayer];
    ++perDcode[b->m_nDcode];
  }
  // Layers count from 1. One without a name is still listed when objects lie on it, and a named
  // one is listed even with 0 objects.
  for (int i = 1; i <= vorplex::kMaxLayer; ++i) {
    const std::string& name = doc.m_astrLayerName[static_cast<size_t>(i)];
    if (name.empty() && perLayer.count(i) == 0) continue;
    std::printf("layer %d \"%s\" type \"%s\" objects %d\n", i, name.c_str(),
                doc.m_astrLayerType[static_cast<size_t>(i)].c_str(), perLayer.count(i) ? perLayer[i] : 0);
  }
  for (const auto& [dcode, n] : perDcode) {
    // D-codes start at 10, so D10 is slot 0 and D25 is slot 15. The range test has to come before
    // the aperture arrays are indexed, since the code comes from the file's objects.
    int slot = dcode - 10;
    if (slot < 0 || slot >= vorplex::kApertureSlots) {
      std::printf("aperture D%d (outside the table) objects %d\n", dcode, n);
      continue;
    }
    std::printf("aperture D%d %s %s x %s objects %d\n", dcode, doc.m_astrApertureShape[static_cast<size_t>(slot)].c_str(),
                vorplex::StrFormat("%.1f", doc.m_pApertureSize[slot].x).c_str(),
                vorplex::StrFormat("%.1f", doc.m_pApertureSize[slot].y).c_str(), n);
  }
  for (int i = 1; i < vorplex::kDrillToolCount; ++i) {
    const vorplex::DrillTool& t = doc.m_pDrillTools[i];
    // A tool counts as undefined only when size and D-code are both zero; either one alone gets it
    // listed. Entry 0 is passed over by the loop.
    if (t.m_dSize == 0.0 && t.m_nDcode == 0) continue;
    std::printf("tool T%d size %s D%d plated %d \"%s\"\n", i, vorplex::StrFormat("%.1f", t.m_dSize).c_str(),
                t.m_nDcode, t.m_bPlated, t.m_szComment.c_str());
  }
  return 0;
}

int RunCopy(const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError("usage: camdrive cam-copy IN.cam OUT.cam");
  QuietHost host;
  vorplex::ui::SetHost(&host);
  COrvaneDoc doc;
  // The && keeps a failed load from being saved, so OnSaveDocument is not called for the output
  // path then. Both failures share the one message below.
  bool ok = Load(doc, args[0]) && doc.OnSaveDocument(args[1]);
  vorplex::ui::SetHost(nullptr);
  if (!ok) return Failure("cannot copy " + args[0] + " to " + args[1]);
  return 0;
}

CommandRegistrar infoCommand({"cam-info", "FILE.cam", "list the header, layers, apertures and tools of a database",
                              RunInfo});
CommandRegistrar copyCommand({"cam-copy", "IN.cam OUT.cam", "load a database and save it again", RunCopy});

}  // namespace
}  // namespace camdrive
