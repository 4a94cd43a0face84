#pragma once

// The umbrella header: every public header of the library, for hosts and whole-library tests.

#include "orvanta/foundation/AudioPosition.h"
#include "orvanta/foundation/CaptionData.h"
#include "orvanta/foundation/Color.h"
#include "orvanta/foundation/Ellipse.h"
#include "orvanta/foundation/FloatingPointUtil.h"
#include "orvanta/foundation/GraphicsUtil.h"
#include "orvanta/foundation/KeystrokeData.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Quad.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/foundation/VectorUtil.h"

#include "orvanta/model/AddRemoveException.h"
#include "orvanta/model/CollisionException.h"
#include "orvanta/model/DanglingWeakPtrException.h"
#include "orvanta/model/IOException.h"
#include "orvanta/model/IndexException.h"
#include "orvanta/model/OrvantaException.h"
#include "orvanta/model/OrvantaFatalException.h"
#include "orvanta/model/ParserException.h"
#include "orvanta/model/TypeException.h"
#include "orvanta/model/ValueException.h"
