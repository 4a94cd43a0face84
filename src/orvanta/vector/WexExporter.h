#pragma once

#include <ostream>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class VectorNode;

// Writes a tree of vector nodes as indented, tag-structured text for the host: each node an
// element named after its kind, holding its text parameters, its double parameters and its
// children, one blank of indentation per level, every line ended and flushed:
//
//   <rect>
//    <stringparams>
//    </stringparams>
//    <doubleparams>
//     <InterpolatingParam id="1" interp="linr" value="30"  name="width" />
//    </doubleparams>
//    <children>
//    </children>
//   </rect>
//
// Each parameter is written by its own XML writer with a writing run of its own, so the
// identifiers in it count from 1 again. The kind and the names are written as they are (this
// text is no XML document). Children are written through the virtual `execute`, so a derived
// exporter changes how every node below the root is written too.
//
// No lock of its own: the node accessors it calls take the project's read lock one at a time;
// a caller that wants one consistent picture holds the read lock around the export.
class ORVANTA_EXPORT WexExporter {
 public:
  // A new exporter, owned by the caller.
  [[nodiscard]] static WexExporter* create();

  WexExporter(WexExporter const&) = delete;
  WexExporter& operator=(WexExporter const&) = delete;
  virtual ~WexExporter();

  // Writes `node`'s element, and through it its whole subtree, at indentation level `indent`.
  virtual void execute(VectorNode const* node, int indent, std::ostream& out);

 protected:
  WexExporter() = default;
};

}  // namespace Orvanta
