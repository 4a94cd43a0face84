/*
 * Builds one source with a video, a still and an audio track, and one clip on each of them.
 */
#include "support/media/FileMediaRows.h"

#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/project/Source.h"
#include "support/media/StatsSource.h"

namespace Orvanta::testing {

FileMediaKinds fileMediaOfEveryKind(std::weak_ptr<ThreadSafe const> project) {
  FileMediaKinds kinds;
  std::shared_ptr<Source const> const source =
      statsSource(project, {videoTrack(Range<long long>(0, 900)), stillTrack(),
                            audioTrack(Range<long long>(0, 900), 2)});
  kinds.source = source;
  // The indices 0, 1 and 2 passed to the clips follow the track order given to `statsSource`. The
  // order of the entries matters too, since `expectFileMediaRows` pairs them with its refusals by
  // position.
  kinds.media.emplace_back("StandardVMFile", std::shared_ptr<Media>(StandardVMFile::create(
                                                 Range<OrvTime>(0, 10), project, source, 0)));
  kinds.media.emplace_back("IMFile", std::make_shared<IMFile>(0, 10, project, source, 1));
  kinds.media.emplace_back("AMFile",
                           std::make_shared<AMFile>(Range<OrvTime>(0, 10), project, source, 2, 0));
  return kinds;
}

}  // namespace Orvanta::testing
