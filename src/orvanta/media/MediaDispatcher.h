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

// A kind that no media is: track media adders and other library dispatchers declare a further
// `dispatchMedia` overload for it after the twelve below. Nothing ever dispatches to it.
class StitchedMedia;

// Visitor over the concrete media kinds. Code that holds a media only as `Media` hands a
// dispatcher to `Media::receiveDispatcher`; the media calls back exactly one operation, the
// one that names its own concrete kind, with a shared pointer to itself typed as that kind.
// A screen-recording video reaches the `ScreenVMFile` operation, never the `StandardVMFile`
// one; a screen-recording still the `ScreenIMFile` one, never the `IMFile` one; a group and a
// unified media are dispatched as themselves.
//
// The operations keep this order, on which implementations outside the library are built.
// Implementers may add operations after them. Whatever an operation throws passes unchanged to
// the caller of `receiveDispatcher`.
class MediaDispatcher {
 public:
  virtual ~MediaDispatcher();

  virtual void dispatchMedia(std::shared_ptr<UnifiedMedia> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<TextBox> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<StandardVMFile> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<ScreenVMFile> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<ScreenIMFile> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<ImageTransition> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<IMFile> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<Group> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<Caption> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<Callout> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<AudioTransition> media) = 0;
  virtual void dispatchMedia(std::shared_ptr<AMFile> media) = 0;
};

}  // namespace Orvanta
