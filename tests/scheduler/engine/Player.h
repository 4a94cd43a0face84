#pragma once

#include <functional>
#include <semaphore>
#include <thread>

#include "RunThread.h"

namespace Orvanta::testing {

// The system thread that plays one of a scene's threads in every run of an exploration, so that
// its thread-local objects, and the system's thread id, are the same from run to run.
class Player {
 public:
  // Starts the system thread, which runs `play` with this player until the exploration ends.
  explicit Player(std::function<void(Player&)> play);
  Player(Player const&) = delete;
  Player& operator=(Player const&) = delete;
  // Ends the system thread, whose thread-local objects then end outside any run.
  ~Player();

  // Lets the system thread play `thread` in the run that begins.
  void start(RunThread& thread);
  // On the system thread: waits until a run starts it, and answers the thread it plays there;
  // null once the exploration has ended.
  RunThread* nextRun();

 private:
  std::binary_semaphore begin_{0};  // released when a run starts the thread, or at the end
  RunThread* thread_ = nullptr;     // the thread in the run; null once the exploration has ended
  std::thread system_;              // last: it starts once the rest is made
};

}  // namespace Orvanta::testing
