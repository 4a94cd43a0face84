/*
 * The semaphore's release publishes `thread_` to one lasting system thread, run after run.
 */
#include "Player.h"

#include <utility>

namespace Orvanta::testing {

Player::Player(std::function<void(Player&)> play)
    : system_([this, play = std::move(play)] { play(*this); }) {}

Player::~Player() {
  // `play` must return on this null, or the join below never ends.
  thread_ = nullptr;
  begin_.release();
  system_.join();
}

void Player::start(RunThread& thread) {
  thread_ = &thread;
  begin_.release();
}

RunThread* Player::nextRun() {
  begin_.acquire();
  return thread_;
}

}  // namespace Orvanta::testing
