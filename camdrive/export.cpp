// camdrive export-gerber: reads a database or Gerber files, then writes
// every named layer as Gerber into a folder through the program's export
// run, with the profile's export settings.  Existing files are
// overwritten; the files written are listed.
#include <cstdio>
#include <string>
#include <vector>

#include "camdrive/camdrive.h"
#include "document/orvanedoc.h"
#include "gerber/gerbexport.h"
#include "gerber/reader/numformat.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace camdrive {
namespace {

// Arguments are checked completely before the host is set, so these early returns have nothing to
// undo. From then on errors go into `rc` and the later steps are skipped, which leaves a single
// way out that takes the host back.
int RunExportGerber(const std::vector<std::string>& args) {
  using namespace vorplex;
  std::string format, out;
  std::vector<std::string> inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    // An option in last place has no value, fails this test and is reported as unknown further
    // down. When an option is repeated, the last value counts.
    if (args[i] == "--format" && i + 1 < args.size()) {
      format = args[++i];
    } else if (args[i] == "--out" && i + 1 < args.size()) {
      out = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      return UsageError("export-gerber: unknown option " + args[i]);
    } else {
      inputs.push_back(args[i]);
    }
  }
  int dialect = -1;
  if (format == "274d") dialect = kGerberRs274d;
  else if (format == "274x") dialect = kGerberRs274x;
  else if (format == "fire9000") dialect = kGerberFire9000;
  if (dialect < 0) return UsageError("export-gerber: --format 274d|274x|fire9000");
  if (out.empty()) return UsageError("export-gerber: --out DIR");
  if (inputs.empty()) return UsageError("export-gerber: no input");
  // The folder is not created here; it must exist.
  if (!FolderExists(out)) return Failure("export-gerber: no folder " + out);

  ui::HeadlessHost host;  // Yes to every question: existing files are overwritten
  ui::SetHost(&host);
  COrvaneDoc& doc = DocumentUntilExit();
  int rc = 0;
  if (!LoadInputs(doc, inputs)) rc = Failure("export-gerber: cannot read " + inputs[0]);
  GerberExportOptions options;
  if (rc == 0 && !doc.PrepareGerberExport(options)) rc = Failure("export-gerber: undefined apertures in use");
  if (rc == 0) {
    // Set after PrepareGerberExport, which receives the same options object, so that the command
    // line has the last word on format and paths.
    options.m_nFormat = dialect;
    for (int layer = 1; layer <= kMaxLayer; ++layer) {
      std::string& file = options.m_astrFiles[static_cast<size_t>(layer)];
      // Only the file name is kept and the folder replaced: top.gbr from another folder goes to
      // top.gbr in the --out folder. Empty names stay empty.
      if (!file.empty()) file = PathJoin(out, PathFileName(file));
    }
    // Only RS-274D needs a separate aperture list, as RS-274X carries its apertures in the Gerber
    // file.
    if (dialect == kGerberRs274d) {
      const std::string name = options.m_strApertureFile.empty() ? std::string("APER.LST")
                                                                 : PathFileName(options.m_strApertureFile);
      options.m_strApertureFile = PathJoin(out, name);
    }
    const GerberExportResult result = doc.ExportGerber(options);
    // This list follows the write flags and not the result; failures show in the count line below.
    for (int layer = 1; layer <= kMaxLayer; ++layer) {
      if (options.m_abWrite[static_cast<size_t>(layer)] == 0) continue;
      std::printf("layer %d: %s\n", layer, options.m_astrFiles[static_cast<size_t>(layer)].c_str());
    }
    if (dialect == kGerberRs274d) std::printf("aperture list: %s\n", options.m_strApertureFile.c_str());
    std::printf("files written %d  failed %d\n", result.m_nFiles, result.m_nFailed);
    for (const std::string& m : host.Messages()) std::fprintf(stderr, "camdrive: %s\n", m.c_str());
    // One failed file is enough for exit code 1, even if others were written.
    if (result.m_nFailed > 0) rc = 1;
  }
  // The document may outlive this function but the host does not, so the pointer is cleared before
  // returning.
  ui::SetHost(nullptr);
  return rc;
}

CommandRegistrar exportCommand({"export-gerber", "IN... --format 274d|274x|fire9000 --out DIR",
                                "write the layers of a database or of Gerber files as Gerber files",
                                RunExportGerber});

}  // namespace
}  // namespace camdrive
