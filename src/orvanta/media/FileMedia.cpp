// The file bindings of the library's file-backed media kinds.

#include "orvanta/media/FileMedia.h"

#include "orvanta/media/AMFile.h"
#include "orvanta/media/FileMediaImpl.h"
#include "orvanta/media/IMFile.h"
#include "orvanta/media/StandardVMFile.h"

namespace Orvanta {

template class FileMedia<IMFile>;
template class FileMedia<StandardVMFile>;
template class FileMedia<AMFile>;

}  // namespace Orvanta
