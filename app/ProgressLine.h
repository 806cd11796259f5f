#pragma once

namespace pz::app {

// The progress line of a long command on standard error: on a terminal one line rewritten in
// place, elsewhere a line each time it is shown.
class ProgressLine {
public:
    // Whether standard error is a terminal.
    static bool Terminal();
    // Shows the printf-style line; on a terminal `padding` spaces after it cover the end of a
    // longer line shown before.
    [[gnu::format(printf, 3, 4)]] void Show(int padding, const char* format, ...);
    // Ends a line left open on a terminal, before other output.
    void End();

private:
    bool m_Open = false;
};

} // namespace pz::app
