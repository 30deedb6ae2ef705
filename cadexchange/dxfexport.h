// File > Export > DXF... (32799): the Export DXF dialog CDXFOut ("Export
// DXF...", 153, profile section GerberDXFOut), the D-code filter it
// parses, and the export run that writes the chosen layers as one ASCII
// DXF file through the writers of cadexchange/dxfwrite.cpp.
//
// The file is built in a temporary file beside the target and renamed
// over it only when it is whole: a failed or cancelled export leaves an
// existing file as it was.  The export does not change the document: the
// step-and-repeat copies it writes never join the object list.
//
// The shell registers the command on the document's command target:
//   RegisterDxfExportCommand(target, doc);
#pragma once

#include <array>
#include <string>

#include "document/orvanedoc.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class CommandTarget;

constexpr int ID_FILE_EXPORT_DXF = 32799;

using DxfLayerNameTable = std::array<std::string, kMaxLayer + 1>;
// The DXF layer name of each document layer (index = layer, 1..50; empty
// for an unnamed layer): the layer name without folder and extension, or,
// where another named layer has the same short name (DXF layer names do
// not tell case), with its extension; still alike, the layer number is
// appended.  Both the dialog's list and the file use these names, so no two
// layers of the document merge into one DXF layer.
DxfLayerNameTable DxfLayerNames(const COrvaneDoc& doc);

// Flags of the D-codes left out, index = D-code - 10.
using DcodeFlags = std::array<int, kUsedApertureSlots>;

// The D-code filter: numbers and ranges "a-b" separated by any other
// character (the first 100 characters count).  A number outside D10..D999
// is passed over; a range's upper end above 999 counts as 999, one below
// its start sets nothing; a '-' followed by no number (or 0) ends the
// parse without setting the number before it.
DcodeFlags ParseDcodeFilter(const std::string& text);

// What one export writes: layer flags (index = layer 1..50), the D-codes
// left out, DxfTraceMode (0 zero width, 1 filled, 2 filled with end caps)
// and Explode (1: texts as the polylines of their glyphs).
struct DxfExportChoice {
  std::array<int, kMaxLayer + 1> m_abLayers{};
  DcodeFlags m_abLeftOut{};
  int m_nTrace = 0;
  int m_bExplode = 1;
};

struct DxfExportResult {
  bool m_bWritten = false;
  bool m_bCancelled = false;  // the progress window's Cancel: nothing written
  std::string m_strError;     // why the file could not be written
  long m_nObjects = 0;        // objects written (step-and-repeat copies included)
};

// Steps 8 to 13 of the command: the units, the sections, the export list
// with the step-and-repeat copies, the entities behind the progress
// window, the file put in place.  Shows no message.
DxfExportResult WriteDxfExportFile(COrvaneDoc& doc, const DxfExportChoice& choice, const std::string& path);

// The profile's GerberDXFOut/Trace and Explode (defaults 0 and 1).
int DxfExportTraceSetting();
int DxfExportExplodeSetting();

class CDXFOut : public ui::CDialog {
 public:
  static constexpr unsigned IDD = 153;
  explicit CDXFOut(ui::CWnd* pParent = nullptr);

  // Entry n (1..50): layer n's name, set before the dialog opens; the
  // dialog makes it the list text "L<n>:  <name>".
  std::array<std::string, kMaxLayer + 1> m_astrLayers;
  // Flag i: list entry i (layer i + 1) is selected.
  std::array<int, kMaxLayer + 1> m_abLayers{};
  DcodeFlags m_abDcodes{};  // D-codes left out
  int m_nTrace = 0;
  int m_bExplode = 1;
  std::string m_strFilter;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void OnOK() override;

 private:
  void OnLayersLeft();
  void OnFilterLeft();
};

// The command on a target (the document's, in the shell's route).
void RegisterDxfExportCommand(CommandTarget& target, COrvaneDoc& doc);

}  // namespace vorplex
