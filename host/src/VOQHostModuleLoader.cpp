/*
 * Picks a module library, vets it and loads it into the process. Load has DefinesSymbol look for
 * the marker in the file's dynamic symbol table by plain reads, so a refused file never reaches
 * dlopen. The handle is stored in g_loaded only after the marker has answered 1, and Symbol looks
 * names up through it; a failed Load thus leaves the previous module in use.
 */
#include "VOQHostModuleLoader.h"

#include <dlfcn.h>
#include <elf.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "VOQHostError.h"
#include "VOQHostText.h"

namespace {

// Reads `size` bytes at `offset`; false when the file is shorter.
bool ReadAt(std::ifstream& in, std::uint64_t offset, void* out, std::uint64_t size) {
  // seekg does nothing while failbit is set, as a short read leaves it.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  return static_cast<bool>(in.read(static_cast<char*>(out), static_cast<std::streamsize>(size)));
}

}  // namespace

std::string VOQHostModuleLoader::ChoosePath(const std::string& option, const std::string& builtIn) {
  if (!option.empty()) return option;
  const char* env = std::getenv("VOQ_MODULE");
  if (env && *env) return env;
  return builtIn;
}

bool VOQHostModuleLoader::DefinesSymbol(const std::string& path, const std::string& symbol) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Saved first, since building the message may change errno.
    const int error = errno;
    throw VOQHostError("cannot load the module library " + VOQHostText::Escaped(path) + ": " + std::strerror(error));
  }
  Elf64_Ehdr header{};
  if (!ReadAt(in, 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
    return false;
  // Section headers: a bounded count, so that a damaged file cannot make us read forever.
  if (header.e_shnum == 0 || header.e_shnum > 4096) return false;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!ReadAt(in, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) return false;
  for (const Elf64_Shdr& table : sections) {
    // sh_link is the index of the symbol table's string table, so it is bounded before it is used
    // below.
    if (table.sh_type != SHT_DYNSYM || table.sh_entsize != sizeof(Elf64_Sym) || table.sh_link >= sections.size())
      continue;
    const Elf64_Shdr& strings = sections[table.sh_link];
    if (table.sh_size > (std::uint64_t{1} << 30) || strings.sh_size > (std::uint64_t{1} << 30)) return false;
    std::vector<Elf64_Sym> symbols(table.sh_size / sizeof(Elf64_Sym));
    // The extra zero byte ends a name that runs to the end of the table, so the comparison below
    // stays inside the buffer.
    std::vector<char> names(strings.sh_size + 1, '\0');
    if (!ReadAt(in, table.sh_offset, symbols.data(), symbols.size() * sizeof(Elf64_Sym)) ||
        !ReadAt(in, strings.sh_offset, names.data(), strings.sh_size))
      return false;
    for (const Elf64_Sym& s : symbols) {
      const unsigned binding = ELF64_ST_BIND(s.st_info);
      // An undefined entry is only an import, and a local one is not exported; neither counts as a
      // definition.
      if (s.st_shndx == SHN_UNDEF || s.st_name >= strings.sh_size || (binding != STB_GLOBAL && binding != STB_WEAK))
        continue;
      if (symbol == &names[s.st_name]) return true;
    }
  }
  return false;
}

namespace {
void* g_loaded = nullptr;  // the handle of the module loaded last
}  // namespace

// The null test matters: glibc takes a null handle as RTLD_DEFAULT and would search the whole
// process.
void* VOQHostModuleLoader::Symbol(const char* name) { return g_loaded && name ? dlsym(g_loaded, name) : nullptr; }

void VOQHostModuleLoader::Load(const std::string& given) {
  if (given.empty()) throw VOQHostError("no module library to load (use --module or VOQ_MODULE)");
  // dlopen searches the library path for a bare name; "m.so" becomes "./m.so", the same file that
  // DefinesSymbol reads.
  const std::string path = given.find('/') == std::string::npos ? "./" + given : given;
  const std::string shown = VOQHostText::Escaped(given);
  if (!DefinesSymbol(path, kMarker)) throw VOQHostError("not a VOQLandShaper module: " + shown);
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!library) {
    const char* why = dlerror();
    throw VOQHostError("cannot load the module library " + shown + ": " + (why ? why : "unknown reason"));
  }
  const auto marker = reinterpret_cast<int (*)()>(dlsym(library, kMarker));
  if (!marker || marker() != 1) throw VOQHostError("not a VOQLandShaper module: " + shown);
  g_loaded = library;
}
