#pragma once
#include "platform/foundation/RunLoop.h"

// The end of the process, in order. Every thread the process starts is
// known: the workers, the threads of their own, and each part's own thread
// (the network's, the store's writer), which registers its stopper here.
// A program's main ends them all before it returns, so that no thread runs
// while statics are destroyed and libraries unloaded.
namespace foundation {

// Whether the process has begun to end.
bool processEnding();

// Stops a part's own thread and waits for it; run by endThreads, the
// latest registered first, after the workers and the threads of their own
// have gone (their last work may still hand something to the part).
void atProcessEnd(Task stopAndJoin);

// How long endThreads waits for the workers and the threads of their own,
// far longer than any work the app gives them takes.
constexpr Duration kEndWait = std::chrono::seconds(5);

// How long endThreads gives the serial threads at work (SerialThread.h): a
// page's layout takes milliseconds, or may never end, so the end waits no
// longer for one than an ordinary page takes.
constexpr Duration kSerialEndWait = std::chrono::milliseconds(250);

// Ends every thread, on the main thread, once; later calls do nothing. The
// main loop turns no more (what is posted from now on never runs; a thread
// waiting on dispatchMainSync is let go), the workers finish what they were
// given and are joined, threads of their own are told to stop and joined,
// then the parts' stoppers run, and what the main loop still held is
// dropped here, on the main thread. The serial threads are closed first
// and given kSerialEndWait, not the whole wait. A worker or thread still running after
// the wait (work that would never end) is left: the stoppers run all the
// same, so what the parts keep is saved, and the process ends here with
// exitStatus, its output flushed, without destroying the statics the
// thread may still use.
void endThreads(int exitStatus = 0, Duration wait = kEndWait);

}  // namespace foundation
