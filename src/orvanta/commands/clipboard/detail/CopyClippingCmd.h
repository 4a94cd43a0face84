#pragma once

#include <memory>
#include <string>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/CommandHandler.h"

namespace Orvanta {

class Clipping;
class Timeline;

namespace detail {

// What the copy commands share: the timeline and the clipping's name, and the run that puts a
// new clipping on the project's clipboard (the handler's `addClipping`) and holds it from then
// on, and whose undo takes it off again (`removeClipping`). `makeClipping` says what the
// clipping holds.
template <typename Derived>
class ORVANTA_EXPORT CopyClippingCmd : public CommandBase<Derived, Command> {
 public:
  CopyClippingCmd(std::shared_ptr<Timeline const> timeline, std::string name)
      : timeline_(std::move(timeline)), name_(std::move(name)) {}

  // The clipping of the latest `execute`; empty before the first.
  std::shared_ptr<Clipping> const& clipping() const { return clipping_; }
  std::shared_ptr<Timeline const> const& timeline() const { return timeline_; }

  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override {
    std::shared_ptr<Clipping> made = makeClipping(name_);
    handler->addClipping(made);
    clipping_ = std::move(made);
    return true;
  }
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override {
    handler->removeClipping(clipping_);
    return true;
  }

 protected:
  // A new clipping named `name` of what the command copies, or a refusal before any change.
  virtual std::shared_ptr<Clipping> makeClipping(std::string const& name) const = 0;

 private:
  std::shared_ptr<Clipping> clipping_;
  std::shared_ptr<Timeline const> timeline_;
  std::string name_;
};

}  // namespace detail
}  // namespace Orvanta
