// Leaks one machine on purpose, after bringing up a GL window and its text
// as the program does, and exits with status 0. leak-check.sh runs it under
// the suite's leak suppressions and expects exactly this leak to be reported:
// the suppressions pass over what the libraries under the program keep, and
// never over a leak in the program's own code.
#include "machines/tracked/Bulldozer.h"
#include "support/GlTestContext.h"

#include <FL/gl.h>

#include <thread>

namespace {

// The only place the leaked machine is ever pointed at; cleared before exit.
Machine* volatile leakedMachine = nullptr;

void leakOneMachine() {
    leakedMachine = new Bulldozer("Bulldozer", 0, 0, 0, 0);
    leakedMachine->draw();
    leakedMachine = nullptr;
}

}  // namespace

int main() {
    // Mesa's driver and the GL text's fonts, loaded at run time, bring the
    // loader's and the libraries' own blocks kept until exit.
    makeTestContextCurrent();
    gl_font(FL_HELVETICA, 12);
    gl_draw("leak", 4);
    // On a thread of its own, whose stack is gone by the leak check at exit:
    // a copy of the pointer left on the main thread's stack would make the
    // block look reachable.
    std::thread(leakOneMachine).join();
    return 0;
}
