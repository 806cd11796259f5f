/*
 * Remembers in m_Open whether the last shown line still lacks its newline, so that End adds one
 * only when it is owed.
 */
#include "app/ProgressLine.h"

#include <cstdarg>
#include <cstdio>

#include <unistd.h>

namespace pz::app {

bool ProgressLine::Terminal() {
    return ::isatty(2) != 0;
}

void ProgressLine::Show(int padding, const char* format, ...) {
    const bool tty = Terminal();
    if (tty)
        std::fputc('\r', stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    // The * takes its width from padding, so the empty string prints as that many spaces.
    if (tty)
        std::fprintf(stderr, "%*s", padding, "");
    else
        std::fputc('\n', stderr);
    m_Open = tty;
    std::fflush(stderr);
}

void ProgressLine::End() {
    if (m_Open)
        std::fputc('\n', stderr);
    m_Open = false;
}

} // namespace pz::app
