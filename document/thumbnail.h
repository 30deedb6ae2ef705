// The source of the database file's thumbnail.
#pragma once

#include <string>

namespace vorplex {

class COrvaneDoc;

// What draws the thumbnail of the database file: the document's first
// view installs one.  Rows bottom-up, 3 bytes (blue, green, red) a pixel,
// each row padded to 4 bytes.
class ThumbnailSource {
 public:
  virtual ~ThumbnailSource() = default;
  virtual bool RenderThumbnail(const COrvaneDoc& doc, int& width, int& height, std::string& pixels) = 0;
};
ThumbnailSource* GetThumbnailSource();
void SetThumbnailSource(ThumbnailSource* source);

}  // namespace vorplex
