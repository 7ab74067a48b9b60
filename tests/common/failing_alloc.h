// Lets a test make one of the program's coming non-throwing allocations fail, as it would out of
// memory.
#pragma once

namespace failing_alloc {
// The next non-throwing allocation fails.
void FailNextNothrow();
// The next `successes` non-throwing allocations succeed and the one after them fails; a negative
// count lets every allocation succeed again.
void FailNothrowAfter(int successes);
} // namespace failing_alloc
