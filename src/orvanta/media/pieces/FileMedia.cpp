// The file bindings of the library's file-backed media kinds.

#include "orvanta/media/pieces/FileMedia.h"

#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/pieces/FileMediaImpl.h"

namespace Orvanta {

template class FileMedia<IMFile>;
template class FileMedia<StandardVMFile>;
template class FileMedia<AMFile>;

}  // namespace Orvanta
