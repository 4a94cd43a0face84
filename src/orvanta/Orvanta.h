#pragma once

// The umbrella header: every public header of the library, for hosts and whole-library tests.

#include "orvanta/foundation/OrvObject.h"

#include "orvanta/model/AddRemoveException.h"
#include "orvanta/model/CollisionException.h"
#include "orvanta/model/DanglingWeakPtrException.h"
#include "orvanta/model/IOException.h"
#include "orvanta/model/IndexException.h"
#include "orvanta/model/NotifyDelay.h"
#include "orvanta/model/Observable.h"
#include "orvanta/model/Observer.h"
#include "orvanta/model/OrvantaException.h"
#include "orvanta/model/OrvantaFatalException.h"
#include "orvanta/model/ParserException.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/RefCounter.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/TypeException.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/model/ValueException.h"
#include "orvanta/model/refcount_ptr.h"
