/*
 * Withdraws a dying observer from pending notifications, waiting while another thread holds a
 * delay.
 */
#include "orvanta/model/Observer.h"

#include "orvanta/model/NotifyDelay.h"

namespace Orvanta {

Observer::~Observer() {
  NotifyDelay::removeObserver(this);
}

}  // namespace Orvanta
