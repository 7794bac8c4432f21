#pragma once
#include "platform/foundation/RunLoop.h"

// The dispatch functions' threads, ended by endThreads. Each waits for its
// threads until the deadline only, and is true when all have ended by then.
namespace foundation::detail {

// The pool's workers finish the tasks they were given and are joined; a task
// given from now on runs on the thread that gives it.
bool endWorkers(TimePoint deadline);
// Each thread of its own is told to stop (its stop, if it has one) and is
// joined; one started from now on runs on the thread that starts it.
bool endOwnThreads(TimePoint deadline);

}  // namespace foundation::detail
