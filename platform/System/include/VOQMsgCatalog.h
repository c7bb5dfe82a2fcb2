#pragma once
// Message catalogs: text files shipped with the module, one per catalog name
// ("<catalog>.msg"), loaded on first use. A line `Key = "text";` defines a message; "/p1",
// "/p2" ... in a text are replaced by the parameters; lines starting with // are comments.
// A missing catalog or key answers the default text that the caller passes.
#include <vector>

#include "VOQString.h"

class VOQMsgCatalog {
 public:
  static VOQUnicodeString BuildMessage(const VOQString& catalog, const VOQString& key,
                                       const VOQUnicodeString* params = nullptr, int nbParams = 0,
                                       const VOQUnicodeString& defaultText = VOQUnicodeString());
  static VOQUnicodeString BuildMessage(const VOQString& catalog, const VOQString& key,
                                       const std::vector<VOQUnicodeString>& params,
                                       const VOQUnicodeString& defaultText = VOQUnicodeString());
  // True when the catalog defines the key.
  static bool HasKey(const VOQString& catalog, const VOQString& key);
  // Directories searched for catalogs, before those of the environment variable
  // "VOQ_MSGCATALOG_PATH" and the "resources/msgcatalog" folder beside the host's libraries.
  static void AddSearchPath(const char* directory);
  // Forgets the catalogs read so far (tests that rewrite a catalog file).
  static void Reset();
};
