#pragma once

// The umbrella header: every public header of the library, for hosts and whole-library tests.

#include "orvanta/foundation/DefaultSettings.h"
#include "orvanta/foundation/EncodingConverter.h"
#include "orvanta/foundation/IdentManager.h"
#include "orvanta/foundation/Language.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/PathUtil.h"
#include "orvanta/foundation/Settings.h"
#include "orvanta/foundation/SettingsCache.h"

#include "orvanta/model/AddRemoveException.h"
#include "orvanta/model/CollisionException.h"
#include "orvanta/model/DanglingWeakPtrException.h"
#include "orvanta/model/IOException.h"
#include "orvanta/model/IndexException.h"
#include "orvanta/model/OrvantaException.h"
#include "orvanta/model/OrvantaFatalException.h"
#include "orvanta/model/ParserException.h"
#include "orvanta/model/StringModifier.h"
#include "orvanta/model/TypeException.h"
#include "orvanta/model/ValueException.h"
#include "orvanta/model/XMLIdentified.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XMLable.h"
#include "orvanta/model/xml_representation.h"
