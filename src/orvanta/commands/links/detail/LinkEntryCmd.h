#pragma once

#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/SimpleCommand.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

class Media;

namespace detail {

// What the commands that add or remove one directional link share: the media whose link list
// changes and the media it names, and the XML that names both, as
// `media="…" mediaToAdd="…"`, the second attribute named by `Derived::kLinkedAttribute`. A copy
// is a blank command, as the command's default constructor makes it: no name, no media; running
// it is refused as for an empty media. A command that only inherits the constructor below has
// that default constructor implicitly.
template <typename Derived>
class ORVANTA_EXPORT LinkEntryCmd
    : public CommandBase<Derived, SimpleCommand, CommandCopying::kBlank> {
 public:
  LinkEntryCmd(std::shared_ptr<Media const> media, std::shared_ptr<Media const> linked)
      : media_(std::move(media)), linked_(std::move(linked)) {}

  void xmlAttributes(XMLOptions& options) const override {
    options.attribute("media", Command::pointerText(media_.get()));
    options.attribute(Derived::kLinkedAttribute, Command::pointerText(linked_.get()));
  }

 protected:
  LinkEntryCmd() = default;

  std::shared_ptr<Media const> const& media() const { return media_; }
  std::shared_ptr<Media const> const& linked() const { return linked_; }

 private:
  std::shared_ptr<Media const> media_;
  std::shared_ptr<Media const> linked_;
};

}  // namespace detail
}  // namespace Orvanta
