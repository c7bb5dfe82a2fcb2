/*
 * Gives the decimal character of the calling thread's locale, or a point when it is not a single
 * byte.
 */
#include "VOQSysGetLocalDecimalChar.h"

#include <langinfo.h>
#include <locale.h>

char VOQSysGetLocalDecimalChar() {
  locale_t current = uselocale(static_cast<locale_t>(0));
  // nl_langinfo_l does not accept the global locale handle, so that case needs nl_langinfo.
  const char* point = current == LC_GLOBAL_LOCALE ? nl_langinfo(RADIXCHAR) : nl_langinfo_l(RADIXCHAR, current);
  return point && point[0] && !point[1] ? point[0] : '.';
}
