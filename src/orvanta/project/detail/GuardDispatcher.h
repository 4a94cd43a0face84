#pragma once

#include <memory>

#include "orvanta/media/ConstMediaDispatcher.h"

namespace Orvanta {
class Media;
class SourceBin;
}  // namespace Orvanta

namespace Orvanta::detail {

// The visit of `RealGuard::check`: one per check, holding the bin checked against.
//
// A file kind's operation marks the media visited as a file media; `visit` then checks the
// source of that media, which it holds as a `Media`, through its `Sourceable` side. So the
// check needs no more of each file kind than that it is `Sourceable`.
class GuardDispatcher : public ConstMediaDispatcher {
 public:
  explicit GuardDispatcher(std::shared_ptr<SourceBin const> sourceBin);

  // Dispatches `media` to this visitor and, when it is a file media, checks its source.
  void visit(std::shared_ptr<Media const> const& media);

  // Groups and unified media cannot be looked inside yet (their classes are not part of the
  // library): refused with `OrvantaException` "attempting to add a media the guard cannot look
  // inside", rather than accepted unchecked.
  void dispatchMedia(std::shared_ptr<UnifiedMedia const> media) override;
  void dispatchMedia(std::shared_ptr<Group const> media) override;
  // Accepted.
  void dispatchMedia(std::shared_ptr<TextBox const> media) override;
  void dispatchMedia(std::shared_ptr<ImageTransition const> media) override;
  void dispatchMedia(std::shared_ptr<Caption const> media) override;
  void dispatchMedia(std::shared_ptr<Callout const> media) override;
  void dispatchMedia(std::shared_ptr<AudioTransition const> media) override;
  // File media: their source is checked.
  void dispatchMedia(std::shared_ptr<StandardVMFile const> media) override;
  void dispatchMedia(std::shared_ptr<ScreenVMFile const> media) override;
  void dispatchMedia(std::shared_ptr<ScreenIMFile const> media) override;
  void dispatchMedia(std::shared_ptr<IMFile const> media) override;
  void dispatchMedia(std::shared_ptr<AMFile const> media) override;

 private:
  // Throws the guard's refusal unless `media` shows a source of the bin.
  void checkSource(Media const& media) const;

  std::shared_ptr<SourceBin const> sourceBin_;
  bool fileMedia_ = false;  // set by a file kind's operation, read and cleared by `visit`
};

}  // namespace Orvanta::detail
