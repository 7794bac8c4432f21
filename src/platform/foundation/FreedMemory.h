#pragma once

namespace foundation {

// Hands the memory that the heaps of every thread hold freed back to the
// system, on a worker of the dispatch pool once what was given to the pool
// before has begun, when they hold more than a screen's worth. The
// allocator keeps freed blocks for the heap they came from, and a heap
// gives back only what lies at its end: after a burst of large blocks
// alive at once (a screen's downloaded pictures waiting to be decoded),
// hundreds of megabytes stayed with the process once they were freed. The
// screens call it as they go. Any thread; a call while one waits makes no
// more.
void giveBackFreedMemory();

}  // namespace foundation
