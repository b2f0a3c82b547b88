/*
** Lookup of the embedded web assets by request path.
*/
#include "serve/web_assets.h"

namespace lumeno {

// A linear scan with exact path matches; the first match wins, and null means no asset.
const WebAsset* findWebAsset(std::string_view path) {
  for (std::size_t i = 0; i < kWebAssetCount; ++i)
    if (path == kWebAssets[i].path) return &kWebAssets[i];
  return nullptr;
}

// The type is chosen by a case-sensitive suffix only; anything else, such as "/x.png", is served
// as octet-stream.
const char* webAssetType(std::string_view path) {
  if (path.ends_with(".html")) return "text/html; charset=utf-8";
  if (path.ends_with(".css")) return "text/css; charset=utf-8";
  if (path.ends_with(".js")) return "text/javascript; charset=utf-8";
  if (path.ends_with(".svg")) return "image/svg+xml";
  return "application/octet-stream";
}

}  // namespace lumeno
