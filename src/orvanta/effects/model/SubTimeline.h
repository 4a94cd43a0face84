#pragma once

#include "orvanta/effects/model/Effectable.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/model/Attributable.h"
#include "orvanta/model/Identified.h"
#include "orvanta/model/Observable.h"
#include "orvanta/model/SubProject.h"
#include "orvanta/model/Temporal.h"
#include "orvanta/parameters/ProjectParametric.h"

namespace Orvanta {

// The common base of media, tracks and mixers: a model object that is observable, parametric,
// effectable, attributable, placed in time and identified. It has no state of its own; it
// writes the shared tail of their documents, each block only when it has content, always in
// this order:
//
//   <Parameters>     the parameters (xmlOfParameters), when numParameters() > 0
//   </Parameters>
//   <Effects>        each effect's element, when numEffects() > 0
//   </Effects>
//   <Attributes>     the attributes (xmlOfAttributes), when numAttributes() > 0
//   </Attributes>
//   <MetaData>...    the metadata block, when the metadata map exists
//
// The blocks are plain lines at the body's indentation, their content one level deeper; they
// carry no identifier. No lock is taken here: the calling xmlBody holds the project's read
// lock while it writes.
//
// `Effectable` and `Observable` are virtual bases, so that a media, a track or a mixer supplies
// them through `EffectableForwarding` and `ObservableForwarding`.
class ORVANTA_EXPORT SubTimeline : public SubProject,
                                   public virtual Observable,
                                   public ProjectParametric<SubTimeline>,
                                   public virtual Effectable,
                                   public Attributable,
                                   public Temporal,
                                   public Identified {
 public:
  ~SubTimeline() override;

  // 1: the ident. Kinds with other attributes say otherwise.
  int numAttributes() const override;

  // Writes each parameter's element at `indentation`: nothing here, for a holder that writes
  // none.
  virtual void xmlOfParameters(XMLOptions& options, int indentation) const;
  // Writes each attribute's element at `indentation`: nothing here, likewise.
  virtual void xmlOfAttributes(XMLOptions& options, int indentation) const;

  // The "<Parameters>" block at `indentation`; nothing when numParameters() is 0.
  void parametersXML(XMLOptions& options, int indentation) const;
  // The parameters, effects, attributes and metadata blocks at `indentation`, in that order.
  // The effect count is read again before each effect.
  void contentXML(XMLOptions& options, int indentation) const;

 protected:
  // Bound to no project: a media's implementation binds it (`Media` is a virtual base).
  SubTimeline();
  explicit SubTimeline(std::weak_ptr<ThreadSafe const> projectMutex);
  SubTimeline(SubTimeline const& other);
};

}  // namespace Orvanta
