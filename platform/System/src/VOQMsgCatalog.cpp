/*
 * Looks up a message by catalog and key, then fills in its numbered parameters. Catalog files are
 * parsed on first use and kept in a process-wide cache under one mutex. Adding a search path or
 * resetting empties that cache, so the next lookup reads the files again.
 */
#include "VOQMsgCatalog.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "VOQSysResourcePath.h"
#include "VOQSystemServices.h"

namespace {

struct Catalogs {
  std::mutex mutex;
  // Newest first; searched before the folders of the environment variable and the shipped one.
  std::vector<std::string> extraPaths;
  // Messages by key for each catalog name. A catalog that was not found stays here as an empty
  // map, so later lookups do not search the disk again.
  std::map<std::string, std::map<std::string, std::string>, std::less<>> loaded;
};
// Allocated once and not destroyed, so that destructors running at exit can still build messages.
Catalogs& C() {
  static Catalogs* c = new Catalogs;
  return *c;
}

std::string Trim(const std::string& s) {
  auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Parses `Key = "text";` lines; a text may hold \" and \n escapes.
std::map<std::string, std::string> Parse(std::istream& in) {
  std::map<std::string, std::string> messages;
  std::string line;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    if (t.empty() || t.rfind("//", 0) == 0) continue;
    auto eq = t.find('=');
    // The first equals sign splits the line, so a text may contain more of them but a key cannot.
    if (eq == std::string::npos) continue;
    std::string key = Trim(t.substr(0, eq));
    std::string rest = Trim(t.substr(eq + 1));
    if (key.empty() || rest.empty() || rest[0] != '"') continue;
    std::string text;
    bool closed = false;
    // Starts after the opening quote and stops at the first unescaped one, so a closing semicolon
    // is ignored. A text that is never closed is dropped, and a repeated key keeps its last text.
    for (std::size_t i = 1; i < rest.size(); ++i) {
      char ch = rest[i];
      if (ch == '\\' && i + 1 < rest.size()) {
        char n = rest[++i];
        text += n == 'n' ? '\n' : n;
      } else if (ch == '"') {
        closed = true;
        break;
      } else {
        text += ch;
      }
    }
    if (closed) messages[key] = text;
  }
  return messages;
}

// The caller holds the mutex; the returned reference is valid only until the cache is cleared.
const std::map<std::string, std::string>& Load(Catalogs& c, const std::string& name) {
  if (auto it = c.loaded.find(name); it != c.loaded.end()) return it->second;
  std::map<std::string, std::string> messages;
  // A catalog name is a plain file name; anything that could leave the folder is refused.
  std::string path;
  if (VOQSysResourcePath::IsPlainName(name))
    path = VOQSysResourcePath::Find(VOQSysResourcePath::Folders(c.extraPaths, "VOQ_MSGCATALOG_PATH", "msgcatalog"),
                                    name + ".msg");
  if (std::ifstream in(path); !path.empty() && in) {
    VOQSystemAudit::CountFileRead();
    messages = Parse(in);
  }
  return c.loaded.emplace(name, std::move(messages)).first->second;
}

}  // namespace

VOQUnicodeString VOQMsgCatalog::BuildMessage(const VOQString& catalog, const VOQString& key,
                                             const VOQUnicodeString* params, int nbParams,
                                             const VOQUnicodeString& defaultText) {
  std::string text;
  {
    Catalogs& c = C();
    std::lock_guard lock(c.mutex);
    const auto& messages = Load(c, catalog.str());
    auto it = messages.find(key.str());
    // The default text goes back as it is, without its parameters being replaced.
    if (it == messages.end()) return defaultText;
    // Copied so that the replacements below run without the lock.
    text = it->second;
  }
  VOQUnicodeString out(text);
  // Highest numbers first, so that "/p1" does not eat the start of "/p10".
  for (int i = nbParams; i >= 1; --i)
    if (params) out.ReplaceAll(VOQUnicodeString("/p" + std::to_string(i)), params[i - 1]);
  return out;
}

VOQUnicodeString VOQMsgCatalog::BuildMessage(const VOQString& catalog, const VOQString& key,
                                             const std::vector<VOQUnicodeString>& params,
                                             const VOQUnicodeString& defaultText) {
  return BuildMessage(catalog, key, params.data(), static_cast<int>(params.size()), defaultText);
}

bool VOQMsgCatalog::HasKey(const VOQString& catalog, const VOQString& key) {
  Catalogs& c = C();
  std::lock_guard lock(c.mutex);
  return Load(c, catalog.str()).count(key.str()) != 0;
}

void VOQMsgCatalog::AddSearchPath(const char* directory) {
  if (!directory) return;
  Catalogs& c = C();
  std::lock_guard lock(c.mutex);
  c.extraPaths.insert(c.extraPaths.begin(), directory);
  // A catalog cached as missing, or read from a later folder, may now be found in the new one.
  c.loaded.clear();
}

void VOQMsgCatalog::Reset() {
  Catalogs& c = C();
  std::lock_guard lock(c.mutex);
  c.loaded.clear();
}
