/*
 * The readers' admission that counts a read queued for the registry's mutex as inside and wakes
 * nobody when it lets a reader in: ProjectLock.pml with those two points. A reader that finds the
 * gate raised queues still counted in its slot, and readers() counts every counted read, queued
 * ones too; and a reader let in on the slow path wakes no reader held back. The checker finds it
 * failing in scene 1 (as ProjectLock.pml's head shows, with -DSCENE=1 and this file): queued
 * readers let each other in while a writer waits, a reader held back sleeps on while they hold
 * the lock, and the scene deadlocks.
 */
#define QUEUED_MARK 0
#define WAKE_ON_ENTRY 0
#include "ProjectLock.pml"
