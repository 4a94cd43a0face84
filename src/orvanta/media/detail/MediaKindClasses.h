#pragma once

// The class of every media kind of `ORVANTA_MEDIA_KINDS` that the library defines, for the code
// that works on a kind's typed pointer: the source dispatches (`SourceForMediaDispatcher`,
// `SharedCloneWithSourceWorker`), which read a file kind's source or copy it. A kind whose row
// asks for such work (`MediaKindRow::source`, `MediaKindRow::copyOnSource`) is named here, or
// that work does not compile.

#include "orvanta/media/AMFile.h"
#include "orvanta/media/AudioTransition.h"
#include "orvanta/media/IMFile.h"
#include "orvanta/media/ImageTransition.h"
#include "orvanta/media/ScreenIMFile.h"
#include "orvanta/media/ScreenVMFile.h"
#include "orvanta/media/StandardVMFile.h"
#include "orvanta/media/TextBox.h"
#include "orvanta/media/UnifiedMedia.h"
