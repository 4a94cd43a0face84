/*
 * Swaps an attribute's value through the handler and keeps the replaced one for undo. The template
 * bodies live here, so each value type in use needs an explicit instantiation at the end.
 */
#include "orvanta/commands/nodes/SetAttributeValueCmd.h"

#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

template <typename T>
SetAttributeValueCmd<T>::SetAttributeValueCmd() = default;

template <typename T>
SetAttributeValueCmd<T>::SetAttributeValueCmd(std::shared_ptr<Attribute<T> const> attribute,
                                              T value)
    : attribute_(std::move(attribute)), value_(std::move(value)) {}

template <typename T>
void SetAttributeValueCmd<T>::perform(CommandHandler& handler) {
  // The handler returns the value it replaced, so reading and writing are one call.
  previousValue_ = handler.setAttributeValue(attribute_, value_);
}

template <typename T>
void SetAttributeValueCmd<T>::reverse(CommandHandler& handler) {
  // The returned value is dropped: `value_` still holds what a redo has to set.
  handler.setAttributeValue(attribute_, previousValue_);
}

template <typename T>
void SetAttributeValueCmd<T>::xmlAttributes(XMLOptions& options) const {
  options.attribute("attribute", Command::pointerText(attribute_.get()));
  // Calling `get()` requires `T` to be a smart pointer type.
  options.attribute("value", Command::pointerText(value_.get()));
}

template class SetAttributeValueCmd<std::shared_ptr<ScreenMetaData const>>;

}  // namespace Orvanta
