#pragma once
// The decimal character of the process's numeric locale (LC_NUMERIC of the calling thread's
// locale): "." under the "C" locale, "," under a decimal-comma locale. A locale whose decimal
// point is not one byte answers ".".
char VOQSysGetLocalDecimalChar();
