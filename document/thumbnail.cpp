// The installed thumbnail source.
#include "document/thumbnail.h"

namespace vorplex {

namespace {
ThumbnailSource* g_pThumbnailSource = nullptr;
}  // namespace

ThumbnailSource* GetThumbnailSource() { return g_pThumbnailSource; }
void SetThumbnailSource(ThumbnailSource* source) { g_pThumbnailSource = source; }

}  // namespace vorplex
