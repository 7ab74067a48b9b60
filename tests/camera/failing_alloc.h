// Lets a test make the program's next non-throwing allocation fail, as it would out of memory.
#pragma once

namespace failing_alloc {
void FailNextNothrow();
} // namespace failing_alloc
