// One way for a tool to run headless.  A tool registers its name, usage
// line, summary, its own options and its run; the runner reads the
// arguments against the option table (with --select, --set, --out and
// --save built in), and hands the run a ToolSession:
//
//   --select LAYERS          "all" or a list such as "1,3-5": the objects of
//                            those layers are selected, as Select All does
//                            with the layer filter
//   --set Section/Key=Value  the profile key reads as Value for this run
//                            only; laid over the profile in memory, so the
//                            user's profile file is never rewritten
//   --out FILE               the tool's output
//   --save OUT.cam           the document saved when the tool succeeds
//
// The session sets the headless host for the run, keeps every write of the
// profile in memory, reads the inputs when the tool asks (a database that
// cannot be read is refused with the loader's message, exit 1), and gives
// the tool a ToolRecord over the document and a headless FabHost, so that
// a camdrive tool calls the same workers as the view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "camdrive/camdrive.h"
#include "fab/fabhost.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"

namespace camdrive {

// One option of a tool's table.
struct ToolOption {
  const char* name;  // "--layer"
  bool takesValue;
  const char* help;
};

// The options every tool takes.
const std::vector<ToolOption>& BuiltInToolOptions();

// Layers 1..50 from "all" or a comma list of numbers and ranges ("1,3-5");
// false, with the reason in `error`, for anything else.
bool ParseLayerList(const std::string& text, std::vector<int>& layers, std::string& error);

// The answers of a run without a view: nothing is drawn, there is no
// function to cancel and no preview, the PCB report's pick state is empty
// (the border comes first); undo and the undo step act on the document as
// the view's do.
class HeadlessFabHost : public vorplex::FabHost {
 public:
  explicit HeadlessFabHost(vorplex::ToolRecord& record) : m_record(record) {}

  void RedrawObjectList(const vorplex::BeamList&, int) override {}
  void InvalidateView() override {}
  void CancelFunction() override {}
  void EditUndo() override;
  void RetireObject(vorplex::COrvaneBeam* pBeam) override;
  void RetireObjectList(const vorplex::BeamList& list) override;
  void OpenUndoStep(const vorplex::BeamList& retire) override;
  void ForgetObjects(const vorplex::BeamList& list) override;
  void DiscardObjects(vorplex::BeamList& list) override;
  void RefreshStepRepeatPreviews() override {}
  int PcbReportPickState() const override { return 0; }

 private:
  vorplex::ToolRecord& m_record;
};

class ToolSession;
using ToolFn = int (*)(ToolSession&);

struct Tool {
  const char* name;
  const char* usage;    // as --help lists it
  const char* summary;  // one line for --help
  ToolFn run;
  std::vector<ToolOption> options;  // the tool's own; the built-in ones are added
  InputFiles input = kInputDatabase;  // how inputs other than one *.cam are read
};

// Adds a tool to camdrive's commands; called from static registrars.
void RegisterTool(const Tool& tool);

struct ToolRegistrar {
  explicit ToolRegistrar(const Tool& tool) { RegisterTool(tool); }
};

// One run of a tool, from the parsed arguments to the process's exit: the
// headless host and the --set values stand until the session ends; the
// document stays until the process exits.
class ToolSession {
 public:
  ToolSession(const Tool& tool, std::vector<std::pair<std::string, std::string>> options,
              std::vector<std::string> inputs, std::vector<std::unique_ptr<vorplex::ProfileValueForRun>> settings);
  ~ToolSession();
  ToolSession(const ToolSession&) = delete;
  ToolSession& operator=(const ToolSession&) = delete;

  // Whether the option was given, and its last value ("" when none).
  bool Has(const std::string& option) const;
  std::string Value(const std::string& option) const;
  const std::vector<std::string>& Inputs() const { return m_inputs; }
  const std::string& Out() const;

  // "camdrive: <tool>: <message>" on stderr; 2 for bad usage, 1 for a
  // failed operation.
  int UsageError(const std::string& message) const;
  int Failure(const std::string& message) const;

  // Reads the inputs (each must exist), then selects what --select names;
  // 0, or the exit code of the refusal.
  int Load();
  // The messages the host showed since the last call, on stderr.
  void PrintMessages();
  // After a run that returned 0: the document saved to --save; the exit code.
  int Finish(int rc);

  vorplex::COrvaneDoc& Doc() { return m_doc; }
  vorplex::ui::HeadlessHost& Host() { return m_host; }
  vorplex::ToolRecord& Record() { return m_record; }
  vorplex::FabHost& Fab() { return m_fab; }

 private:
  const Tool& m_tool;
  std::vector<std::pair<std::string, std::string>> m_options;
  std::vector<std::string> m_inputs;
  std::vector<std::unique_ptr<vorplex::ProfileValueForRun>> m_settings;
  bool m_wasInMemory = false;
  vorplex::ui::HeadlessHost m_host;
  vorplex::COrvaneDoc& m_doc;
  vorplex::BeamList m_created, m_selected;
  vorplex::ToolRecord m_record;
  HeadlessFabHost m_fab;
};

}  // namespace camdrive
