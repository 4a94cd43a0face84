/*
 * The readers' admission as it was before readers marked themselves queued: ProjectLock.pml with
 * the two points that changed. A reader that found the gate raised queued for the registry's
 * mutex still counted in its slot, and readers() counted every counted read, queued ones too;
 * and a reader let in on the slow path woke no reader held back. The checker finds it failing in
 * scene 1 (spin -o3 -a -DSCENE=1 ProjectLock_before.pml): queued readers let each other in while
 * a writer waits, a reader held back sleeps on while they hold the lock, and the scene
 * deadlocks.
 */
#define QUEUED_MARK 0
#define WAKE_ON_ENTRY 0
#include "ProjectLock.pml"
