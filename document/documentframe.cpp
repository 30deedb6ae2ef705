// The installed main frame.
#include "document/documentframe.h"

namespace vorplex {

namespace {
DocumentFrame* g_pDocumentFrame = nullptr;
}  // namespace

DocumentFrame* GetDocumentFrame() { return g_pDocumentFrame; }
void SetDocumentFrame(DocumentFrame* frame) { g_pDocumentFrame = frame; }

}  // namespace vorplex
