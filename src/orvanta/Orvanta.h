#pragma once

// The umbrella header: every public header of the library, for hosts and whole-library tests.

#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/SafeRational.h"

#include "orvanta/model/AddRemoveException.h"
#include "orvanta/model/CollisionException.h"
#include "orvanta/model/DanglingWeakPtrException.h"
#include "orvanta/model/IOException.h"
#include "orvanta/model/IndexException.h"
#include "orvanta/model/KeyFrameException.h"
#include "orvanta/model/LinkException.h"
#include "orvanta/model/OrvantaException.h"
#include "orvanta/model/OrvantaFatalException.h"
#include "orvanta/model/ParserException.h"
#include "orvanta/model/TypeException.h"
#include "orvanta/model/ValueException.h"
