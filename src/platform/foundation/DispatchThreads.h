#pragma once

// The dispatch functions' threads, ended by endThreads.
namespace foundation::detail {

// The pool's workers finish the tasks they were given and are joined; a task
// given from now on runs on the thread that gives it.
void endWorkers();
// Each thread of its own is told to stop (its stop, if it has one) and is
// joined; one started from now on runs on the thread that starts it.
void endOwnThreads();

}  // namespace foundation::detail
