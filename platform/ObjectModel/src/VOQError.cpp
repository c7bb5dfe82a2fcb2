/*
 * Keeps one last-error text per thread, so threads never overwrite each other's.
 */
#include "VOQError.h"

namespace {
thread_local std::string t_lastError;
}

const std::string& VOQError::VOQGetLastError() { return t_lastError; }

void VOQError::VOQSetLastError(std::string text) { t_lastError = std::move(text); }
