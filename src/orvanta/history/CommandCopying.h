#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// What the copy of a command (and so its `clone`) carries of the command it copies, chosen by
// the command's class through `CommandBase`: the one statement of what a command's copy is.
// Exported, as the command classes whose bases it names are: a hidden argument would hide their
// type information from hosts.
//
// In every mode, what a command records when it runs (its `detail::Recorded` fields) starts
// empty in the copy. A command whose copy differs from all three modes (a deep copy of what it
// made, a part it leaves out, a composite's own history beside its name) writes its own copy
// constructor on its mode's, and says in a comment how it differs.
enum class ORVANTA_EXPORT CommandCopying {
  // The name and every field; a composite's copy shares its private history.
  kWhole,
  // Every field of the command's own classes (a family base's included), but no name and, for
  // a composite, a new, empty history of its own: a working copy that has not run.
  kFresh,
  // Nothing: a blank command as its class's default constructor makes it. Such a command has
  // no copy constructor.
  kBlank,
};

}  // namespace Orvanta
