#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class ScreenMetaData;
template <typename T>
class Attribute;

// Replaces the value of one attribute of a model object and puts the value it held back when
// undone, through the handler's `setAttributeValue` (the attribute notifies its observers once
// a step). Each `execute`, so each redo, remembers the value the attribute held just before.
// Made by `create(attribute, value)`, which checks nothing.
//
// Instance: `SetAttributeValueCmd<std::shared_ptr<ScreenMetaData const>>`, for the
// screen-metadata attribute of visual media.
//
// A command without an attribute (made with an empty one, or a clone) refuses to run, and to be
// undone, with `OrvantaException` "attempting to use a null attribute", before any change. An
// undo before any `execute` stores the empty value.
//
// Written as `<SetAttributeValueCmd id="1" attribute="…" value="…" />`: the attribute and the
// object the new value points at; the remembered value is not written.
template <typename T>
class ORVANTA_EXPORT SetAttributeValueCmd
    : public CommandBase<SetAttributeValueCmd<T>, SimpleCommand, CommandCopying::kBlank> {
 public:
  static constexpr char kXmlName[] = "SetAttributeValueCmd";

  SetAttributeValueCmd(std::shared_ptr<Attribute<T> const> attribute, T value);

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend typename SetAttributeValueCmd::Copier;
  // A blank command (a copy is one): no name, no attribute, empty values.
  SetAttributeValueCmd();

  std::shared_ptr<Attribute<T> const> attribute_;
  T value_;
  // The value the attribute held before the latest `execute`.
  T previousValue_;
};

extern template class ORVANTA_EXPORT SetAttributeValueCmd<std::shared_ptr<ScreenMetaData const>>;

}  // namespace Orvanta
