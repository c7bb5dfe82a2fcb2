#pragma once
// What VOQHostPlyReader gives back: the mesh and the file's comment lines.
#include <string>
#include <string_view>
#include <vector>

#include "VOQHostMesh.h"

struct VOQHostPlyContent {
  VOQHostMesh mesh;
  // Text of each "comment" line of the header, in file order, without the word "comment"
  // and the space after it (e.g. "crs EPSG:32632").
  std::vector<std::string> comments;

  // The rest of the first comment whose first word is `key` ("EPSG:32632" for "crs"); empty
  // when no comment has that key.
  std::string CommentValue(std::string_view key) const {
    for (const std::string& c : comments) {
      if (c.size() > key.size() && c.compare(0, key.size(), key) == 0 && c[key.size()] == ' ')
        return c.substr(key.size() + 1);
    }
    return {};
  }
};
