// Memory given back to the system.
#pragma once

namespace platform {

// The C library keeps the heap memory that the program frees for its own later
// use; this gives the pages of what is free now back to the system (glibc), once
// the events waiting now have run, or at once without an application. Asks before
// then are one. Elsewhere nothing happens.
void GiveFreedMemoryBackSoon();

// How often the free pages have gone back so far (for tests).
int FreedMemoryGivenBack();

}  // namespace platform
