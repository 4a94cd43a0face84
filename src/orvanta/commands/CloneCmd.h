#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class Media;

// Makes a complete copy of a media (T = `Media`), on no track, once: the first `execute`
// clones, every later one (so every redo) keeps that same copy; undo does nothing. The step
// with which the clone composites copy each mapped media before adding it. Made by
// `create(media)`.
//
// A command without a media to copy (a clone) refuses to run with `OrvantaException`
// "attempting to use a null media".
//
// Written as `<CloneCmd id="1" cloneable="…" clone="…" />`.
template <typename T>
class ORVANTA_EXPORT CloneCmd
    : public CommandBase<CloneCmd<T>, SimpleCommand, CommandCopying::kBlank> {
 public:
  static constexpr char kXmlName[] = "CloneCmd";

  explicit CloneCmd(std::shared_ptr<T const> cloneable);

  // The copy; empty before the first `execute`.
  std::shared_ptr<T> clonedObject() const;

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend typename CloneCmd::Copier;
  // A blank command (a copy is one): no media to copy, no copy.
  CloneCmd() = default;

  std::shared_ptr<T const> cloneable_;
  std::shared_ptr<T> clone_;
};

extern template class ORVANTA_EXPORT CloneCmd<Media>;

}  // namespace Orvanta
