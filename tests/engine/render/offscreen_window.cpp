#include "tests/engine/render/offscreen_window.h"

namespace EngineTest {
namespace {
bool glContextMade = false;
}

void MarkGlContextMade() { glContextMade = true; }

}  // namespace EngineTest

#if defined(__SANITIZE_ADDRESS__)
// After Mesa has run in a process, LeakSanitizer's exit scan has crashed in its own tracer (SIGSEGV, every test
// passed). The window's life is outside the leak check already (OffscreenWindow::Open), so such a process skips
// the exit scan; the address and undefined-behaviour checks still run.
extern "C" int __lsan_is_turned_off() { return EngineTest::glContextMade ? 1 : 0; }
#endif
