#pragma once

#include <exception>
#include <locale>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandHandler.h"

namespace Orvanta::testing {

// A command handler that keeps a log of the edits asked of it, in order, each as the
// operation's name followed by its number and text arguments ("move -3", "newMixer main",
// "stretch 3/2"; the model objects it is handed are left out), and answers each with an empty
// value (a default `RemoveTrackInfo`, a null pointer, 0); `removeVectorNodeChild` has no node to
// give back and throws `std::logic_error` once logged. Every primitive is declared from the
// primitives' list, so a new primitive is logged without a line here.
//
// A call can be refused: once `refuse(text, error)` was called, a call whose log text is `text`
// throws `error` instead of being performed, so the log shows only what was done.
class LoggingCommandHandler : public CommandHandler {
 public:
  std::vector<std::string> const& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

  template <typename Error>
  void refuse(std::string const& call, Error error) {
    refusals_[call] = std::make_exception_ptr(std::move(error));
  }
  void accept(std::string const& call) { refusals_.erase(call); }

#define ORVANTA_LOGGED_PRIMITIVE(Result, name, Parameters, Arguments, Qualifiers, Requirement) \
  Result name Parameters Qualifiers Requirement override {                                     \
    log(#name, std::forward_as_tuple Arguments);                                               \
    if constexpr (std::is_same_v<Result, refcount_ptr<VectorNode>>) {                          \
      throw std::logic_error("the recording handler has no vector node to give back");         \
    } else {                                                                                   \
      return emptyAnswer<Result>();                                                            \
    }                                                                                          \
  }
#define ORVANTA_HANDLER_PRIMITIVE(Result, name, Parameters, Arguments, Qualifiers) \
  ORVANTA_LOGGED_PRIMITIVE(Result, name, Parameters, Arguments, Qualifiers,        \
                           ORVANTA_UNDER_WRITE_LOCK)
#define ORVANTA_HANDLER_READ_LOCKED(Result, name, Parameters, Arguments, Qualifiers) \
  ORVANTA_LOGGED_PRIMITIVE(Result, name, Parameters, Arguments, Qualifiers, )
#include "orvanta/history/CommandHandlerPrimitives.def"
#undef ORVANTA_LOGGED_PRIMITIVE

 protected:
  // Throws the refusal registered for `call`, or logs it.
  void perform(std::string call) const;

 private:
  // The model objects a call is handed, which its log text leaves out.
  template <typename T>
  struct IsModelObject : std::is_pointer<T> {};
  template <typename T>
  struct IsModelObject<std::shared_ptr<T>> : std::true_type {};
  template <typename T>
  struct IsModelObject<refcount_ptr<T>> : std::true_type {};

  template <typename T>
  static void appendArgument(std::ostream& text, T const& argument) {
    if constexpr (!IsModelObject<T>::value) {
      text << ' ' << argument;
    }
  }

  template <typename Result>
  static Result emptyAnswer() {
    if constexpr (!std::is_void_v<Result>) {
      return Result();
    }
  }

  // Logs `operation` with its arguments.
  template <typename... Arguments>
  void log(char const* operation, std::tuple<Arguments&...> arguments) const {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << operation;
    std::apply([&text](auto const&... each) { (appendArgument(text, each), ...); }, arguments);
    perform(text.str());
  }

  // The log is kept by the const queries too.
  mutable std::vector<std::string> calls_;
  std::map<std::string, std::exception_ptr> refusals_;
};

// The logging handler with a position, the sum of the offsets of every `move`, standing for the
// model state that commands change; `removeMedia(track, media)` answers an empty list.
class RecordingCommandHandler : public LoggingCommandHandler {
 public:
  OrvTime position() const { return position_; }

  using LoggingCommandHandler::removeMedia;

  void move(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
            OrvTime offset) ORVANTA_UNDER_WRITE_LOCK override;
  std::shared_ptr<RemovedMedia> removeMedia(std::shared_ptr<Track const> track,
                                            std::shared_ptr<Media const> media)
      ORVANTA_UNDER_WRITE_LOCK override;

 private:
  OrvTime position_ = 0;
};

}  // namespace Orvanta::testing
