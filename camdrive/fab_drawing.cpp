// camdrive fab-drawing: opens a database, takes the PCB border from a
// layer (its first closed path, or its paths joined when none is closed)
// and builds the fab drawing of the drill layers on FabLayer with the
// dialog's answers given as options; the drill chart's rows are printed
// and the database saved.
#include <cstdio>
#include <string>
#include <vector>

#include "camdrive/camdrive.h"
#include "camdrive/toolrun.h"
#include "document/orvanedoc.h"
#include "nc/fabdrawing.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace camdrive {
namespace {

// The border of the layer: its first closed path, else the chain its
// paths join into (1 mil apart at most), else null.
vorplex::COrvaneBeam* FindBorder(vorplex::COrvaneDoc& doc, int layer) {
  using namespace vorplex;
  BeamList paths;
  for (COrvaneBeam* b : doc.m_listBeams) {
    if (b->m_nLayer != layer || b->m_nVertices < 2) continue;
    if (doc.IsPolylineClosed(b)) return b;
    paths.AddTail(b);
  }
  if (paths.IsEmpty()) return nullptr;
  doc.m_listAdded.RemoveAll();
  doc.JoinBoundaries(&paths, 1000.0, false);
  COrvaneBeam* joined = doc.m_listAdded.IsEmpty() ? nullptr : doc.m_listAdded.GetHead();
  doc.m_listAdded.RemoveAll();
  return joined;
}

// The chart rows: the texts of the heads on FabLayer whose anchor lies in
// a chart column, row by row from the top.
void PrintChart(vorplex::COrvaneDoc& doc, int fab) {
  using namespace vorplex;
  struct Cell {
    int x, y;
    std::string text;
  };
  std::vector<Cell> cells;
  for (COrvaneBeam* b : doc.m_listBeams) {
    if (b->m_nLayer != fab || b->m_nGroup != kGroupHead || !b->m_pVertices) continue;
    std::string font, mirror, bold, italic, fill, height, rotation, xscale, quality, justify, upside, text;
    doc.SplitTextAttributes(b->m_strAttr.str(), font, mirror, bold, italic, fill, height, rotation, xscale, quality,
                            justify, upside, text);
    cells.push_back({static_cast<int>(b->m_pVertices[0].m_dX / 1000.0),
                     static_cast<int>(b->m_pVertices[0].m_dY / 1000.0), text});
  }
  int x0 = 0, y0 = 0;
  bool found = false;
  for (const Cell& c : cells)
    if (c.text == "HOLE SIZE") x0 = c.x - 100, y0 = c.y + 160, found = true;
  if (!found) return;
  for (int y = y0; y > y0 - 200 * 100; y -= 200) {
    std::string row[4];
    bool any = false;
    for (const Cell& c : cells) {
      if (c.y != y - 160) continue;
      const int col = c.x == x0 + 100 ? 0 : c.x == x0 + 1100 ? 1 : c.x == x0 + 2100 ? 2 : c.x == x0 + 2600 ? 3 : -1;
      if (col < 0) continue;
      row[col] = c.text;
      any = true;
    }
    if (!any) break;
    std::printf("chart: %s | %s | %s | %s\n", row[0].c_str(), row[1].c_str(), row[2].c_str(), row[3].c_str());
  }
}

int RunFabDrawing(ToolSession& s) {
  using namespace vorplex;
  int layer = 0, size = 0;
  if (s.Has("--border-layer")) {
    char end = 0;
    if (StrScan(s.Value("--border-layer").c_str(), "%d%c", &layer, &end) != 1 || layer < 1 || layer > kMaxLayer)
      return s.UsageError("--border-layer 1-50");
  }
  if (s.Has("--size")) {
    const std::string v = s.Value("--size");
    if (v.size() != 1 || v[0] < 'A' || v[0] > 'E') return s.UsageError("--size A-E");
    size = v[0] - 'A';
  }
  const std::string company = s.Value("--company"), contact = s.Value("--contact"), pn = s.Value("--pn");
  const std::string& out = s.Out();
  if (s.Inputs().size() > 1) return s.UsageError("one input database");
  if (s.Inputs().empty()) return s.UsageError("no input");
  if (layer == 0) return s.UsageError("--border-layer N");
  if (out.empty()) return s.UsageError("--out OUT.cam");
  if (const int rc = s.Load()) return rc;

  COrvaneDoc& doc = s.Doc();
  ui::HeadlessHost& host = s.Host();
  COrvaneBeam* border = FindBorder(doc, layer);
  if (!border) return s.Failure(StrFormat("layer %d holds no border", layer));
  doc.RecalcExtents();
  doc.m_listPcbBorder.RemoveAll();
  doc.m_listPcbBorder.AddTail(border);
  host.shown.clear();
  host.messageAnswers.push_back(ui::IDYES);  // a board larger than the sheet goes on
  host.dialogScripts.push_back({res::IDD_CREATEFAB, [&](ui::HeadlessDialog& d) {
                                  d.Click(res::IDC_CREATEFAB_SIZE[size]);
                                  d.Type(res::IDC_CREATEFAB_COMPANY, company);
                                  d.Type(res::IDC_CREATEFAB_CONTACT, contact);
                                  d.Type(res::IDC_CREATEFAB_PN, pn);
                                  d.Click(ui::IDOK);
                                }});
  doc.CreateFabDrawing();
  s.PrintMessages();
  const int fab = doc.FindOrAddLayer("FabLayer", false);
  if (fab == 0) return s.Failure("no fab drawing was made");
  std::printf("fab layer %d\n", fab);
  PrintChart(doc, fab);
  if (!doc.OnSaveDocument(out)) return s.Failure(out + " was not written");
  std::printf("written %s\n", out.c_str());
  return 0;
}

ToolRegistrar fabDrawingTool(
    {"fab-drawing", "IN.cam --border-layer N [--size A-E] [--company T --contact T --pn T] --out OUT.cam",
     "build the fab drawing of the drill layers around the border of a layer and save the database",
     RunFabDrawing,
     {{"--border-layer", true, "N: the layer whose first closed path (or joined paths) is the PCB border"},
      {"--size", true, "A-E: the sheet"},
      {"--company", true, "T: the title block's company"},
      {"--contact", true, "T: the title block's contact"},
      {"--pn", true, "T: the title block's part number"}},
     kInputDatabase});

}  // namespace
}  // namespace camdrive
