/*
 * Binds the document's menu commands to its methods by id. Each handler goes through m_doc, a
 * reference, so the document must outlive this target. The Gerber commands are added to the same
 * target last.
 */
#include "app/core/documentcommands.h"

#include "app/core/gerbercommands.h"
#include "document/orvanedoc.h"

namespace vorplex {

DocumentCommands::DocumentCommands(COrvaneDoc& doc) : m_doc(doc) {
  OnCommand(cmd::kFileSave, [this] { m_doc.OnFileSave(); });
  OnCommand(cmd::kFileSaveAs, [this] { m_doc.OnFileSaveAs(); });
  OnCommand(cmd::kApertureTable, [this] { m_doc.OnApertureTable(); });
  OnCommand(cmd::kLayerTable, [this] { m_doc.OnLayerTable(); });
  OnCommand(cmd::kAddLayer, [this] { m_doc.OnDrawAddLayer(); });
  OnCommand(cmd::kDimensionSettings, [this] { m_doc.OnDimensionSettings(); });
  OnCommand(cmd::kLayerTypeDetection, [this] { m_doc.OnLayerTypeDetection(); });
  OnCommand(cmd::kViewLayerOrder, [this] { m_doc.OnViewLayerOrder(); });
  RegisterGerberCommands(*this, m_doc);
}

}  // namespace vorplex
