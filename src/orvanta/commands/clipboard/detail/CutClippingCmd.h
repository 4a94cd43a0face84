#pragma once

#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Clipping;

namespace detail {

// What the cut commands share: the copy command `CopyCmd` made with the command, which puts
// the clipping on the clipboard, and the run of that copy followed by the removal. A copy of a
// cut command is fresh (no name, a history of its own) but for the copy command, which it
// clones.
template <typename Derived, typename CopyCmd>
class ORVANTA_EXPORT CutClippingCmd
    : public CommandBase<Derived, MultiCommand, CommandCopying::kFresh> {
 public:
  // The copy command's clipping: that of the latest run; empty before the first.
  std::shared_ptr<Clipping> const& clipping() const { return copy_->clipping(); }

 protected:
  explicit CutClippingCmd(std::shared_ptr<CopyCmd> copy) : copy_(std::move(copy)) {}
  // A fresh copy, except that it holds a clone of the copy command where a fresh copy would
  // share it.
  CutClippingCmd(CutClippingCmd const& other)
      : CommandBase<Derived, MultiCommand, CommandCopying::kFresh>(other),
        copy_(other.copy_->clone()) {}

  CopyCmd& copy() const { return *copy_; }

  // Runs the copy command, then `remove`, each through the command's own history.
  void copyThenRemove(std::shared_ptr<Command> remove) ORVANTA_UNDER_WRITE_LOCK {
    this->execute(copy_);
    this->execute(std::move(remove));
  }

 private:
  std::shared_ptr<CopyCmd> copy_;
};

}  // namespace detail
}  // namespace Orvanta
