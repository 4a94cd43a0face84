#pragma once

#include <memory>

namespace Orvanta {

class AMFile;
class AudioTransition;
class Callout;
class Caption;
class Group;
class IMFile;
class ImageTransition;
class ScreenIMFile;
class ScreenVMFile;
class StandardVMFile;
class TextBox;
class UnifiedMedia;

// Not a media kind; see MediaDispatcher.h.
class StitchedMedia;

// The twin of `MediaDispatcher` over const media, reached through the const overload of
// `Media::receiveDispatcher`: the same operations in the same order, each taking a shared
// pointer to the const kind. Implementers may add operations after the twelve (the library's
// own dispatchers add one for `StitchedMedia`, which nothing reaches).
class ConstMediaDispatcher {
 public:
  virtual ~ConstMediaDispatcher();

  virtual void dispatchMedia(std::shared_ptr<UnifiedMedia const> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<TextBox const> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<StandardVMFile const> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<ScreenVMFile const> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<ScreenIMFile const> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<ImageTransition const> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<IMFile const> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<Group const> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<Caption const> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<Callout const> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<AudioTransition const> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<AMFile const> media) = 0;
};

}  // namespace Orvanta
