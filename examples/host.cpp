// A small host of the library: it writes two tiny media files of its own, registers a stats
// loader that reads them, imports them into a project's source bin, edits a timeline through
// commands, undoes and redoes, copies a media to the clipboard and pastes it, saves two media as
// a project asset and places that asset back as one group, and writes the project's document.
//
//   orvanta_example_host [project.xml]
//
// The media files are written to the working folder, and so is the document unless a path is
// given. Every line printed tells one step.

#include <orvanta/clipboard/Clipping.h>
#include <orvanta/commands/assets/AddProjectAssetToTrackAsGroupCmd.h>
#include <orvanta/commands/clipboard/CopySelectClippingCmd.h>
#include <orvanta/commands/clipboard/PutClippingCmd.h>
#include <orvanta/commands/sources/LoadSourceCmd.h>
#include <orvanta/commands/structure/NewMixerCmd.h>
#include <orvanta/commands/structure/NewTrackCmd.h>
#include <orvanta/commands/timing/AddMediaCmd.h>
#include <orvanta/commands/timing/MoveCmd.h>
#include <orvanta/commands/timing/RemoveMediaCmd.h>
#include <orvanta/commands/timing/TrimEndCmd.h>
#include <orvanta/commands/timing/TrimStartCmd.h>
#include <orvanta/foundation/OrvantaException.h>
#include <orvanta/foundation/UnsignedRational.h>
#include <orvanta/history/CommandHistory.h>
#include <orvanta/media/core/Media.h>
#include <orvanta/media/kinds/Group.h>
#include <orvanta/model/ProjectWriter.h>
#include <orvanta/model/sharedClone.h>
#include <orvanta/project/InternalProject.h>
#include <orvanta/project/MediaFileStats.h>
#include <orvanta/project/ProjectAsset.h>
#include <orvanta/project/Source.h>
#include <orvanta/project/StatsLoader.h>
#include <orvanta/timeline/AudioTrack.h>
#include <orvanta/timeline/Mixer.h>
#include <orvanta/timeline/Timeline.h>
#include <orvanta/timeline/VisualMixer.h>
#include <orvanta/timeline/VisualTrack.h>

#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Orvanta;

// The files of this example are one line of text each:
//   video <width> <height> <frames per second> <frames>
//   audio <sample rate> <bits> <channels> <samples>
class DemoStatsLoader : public StatsLoader {
 public:
  bool canOpenFile(std::string const& filename) override {
    return filename.ends_with(".demo") && std::ifstream(filename).good();
  }

  void loadStats(std::string const& filename, MediaFileStats* stats) override {
    std::ifstream in(filename);
    std::string kind;
    in >> kind;
    MediaFileStats::TrackStats track;
    if (kind == "video") {
      int width = 0;
      int height = 0;
      unsigned rate = 0;
      long long frames = 0;
      in >> width >> height >> rate >> frames;
      track.type = MediaFileStats::TrackType::Video;
      track.rect = Rect<int>(0, 0, width, height);
      track.range = Range<long long>(0, frames);
      track.rangeEditRate = UnsignedRational(rate);
      stats->setRect(track.rect);
    } else {
      unsigned rate = 0;
      long long samples = 0;
      in >> rate >> track.bitDepth >> track.numChannels >> samples;
      track.type = MediaFileStats::TrackType::Audio;
      track.sampleRate = UnsignedRational(rate);
      track.range = Range<long long>(0, samples);
      track.rangeEditRate = UnsignedRational(rate);
    }
    stats->addTrackStats(track);
  }
};

void writeFile(std::string const& name, std::string const& line) {
  std::ofstream(name) << line << '\n';
}

// Names the media this host placed, for the printed lines.
std::map<Media const*, std::string> names;

std::string name(std::shared_ptr<Media const> const& media) {
  return names.at(media.get());
}

std::string span(std::shared_ptr<Media const> const& media) {
  auto const range = media->trackRange();
  std::ostringstream text;
  text << "[" << range.start << ", " << range.end() << ")";
  return text.str();
}

std::string contents(std::string const& title, Track const& track) {
  std::ostringstream text;
  text << "  " << title << ":";
  auto const medias = track.allMedias();
  if (medias->empty()) {
    text << " (empty)";
  }
  for (auto const& media : *medias) {
    text << " " << name(media) << " " << span(media);
  }
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::string const output = argc > 1 ? argv[1] : "orvanta-example.xml";

    static DemoStatsLoader loader;
    MediaFileStats::addStatsLoader(&loader);
    writeFile("screen.demo", "video 1280 720 30 300");
    writeFile("voice.demo", "audio 48000 16 2 480000");
    std::cout << "wrote screen.demo (10 s of 1280x720 video) and voice.demo (10 s of audio)\n";

    // A project at 30 frames a second: times on its tracks count frames.
    auto const project = InternalProject::create(UnsignedRational(30));
    // The mixers and tracks are set up through the project's own edits, which leave no undo
    // entry and, as every edit, run under its write lock.
    std::shared_ptr<VisualTrack> pictures;
    std::shared_ptr<AudioTrack> sounds;
    {
      ProjectWriter::Lock const writing(*project->mutex());
      project->newVisualMixer(1280, 720);
      project->newAudioMixer(48000, 16, 2);
      pictures = project->newVisualTrack(-1);
      sounds = project->newAudioTrack(-1);
    }

    // Imports are commands too, so undo can take a file out of the source bin again.
    auto const importScreen = LoadSourceCmd::create("screen.demo");
    auto const importVoice = LoadSourceCmd::create("voice.demo");
    project->execute(importScreen);
    project->execute(importVoice);
    auto const screen = importScreen->source();
    auto const voice = importVoice->source();
    std::cout << "imported screen.demo and voice.demo: " << screen->timeRange().duration << " and "
              << voice->timeRange().duration << " frames\n";

    auto const intro = sharedClone(screen->mediaForTrackNumber(0));
    auto const demo = sharedClone(screen->mediaForTrackNumber(0));
    auto const speech = sharedClone(voice->mediaForTrackNumber(0));
    names = {{intro.get(), "intro"}, {demo.get(), "demo"}, {speech.get(), "speech"}};

    auto run = [&](std::shared_ptr<Command> const& command, std::string const& what,
                   std::shared_ptr<Media const> const& media) {
      try {
        project->execute(command);
        std::cout << what << ": " << name(media) << " now at " << span(media) << "\n";
      } catch (OrvantaException const& refusal) {
        std::cout << what << " refused (" << refusal.what() << "), nothing changed\n";
      }
    };
    run(AddMediaCmd::create(pictures, intro, 0), "place", intro);
    run(AddMediaCmd::create(pictures, demo, 300), "place", demo);
    run(AddMediaCmd::create(sounds, speech, 0), "place", speech);
    run(MoveCmd::create(pictures, demo, 60), "move 60 frames later", demo);
    run(MoveCmd::create(pictures, demo, -200), "move 200 frames earlier", demo);
    run(TrimStartCmd::create(pictures, demo, 30), "trim the start by 30 frames", demo);
    run(TrimEndCmd::create(pictures, intro, 90), "trim 90 frames off the end", intro);
    project->execute(RemoveMediaCmd<Media>::create(sounds, speech));
    std::cout << "remove speech\n";

    std::cout << "timeline after " << project->commandHistory()->numUndoCommands() << " commands:\n"
              << contents("video", *pictures) << "\n"
              << contents("audio", *sounds) << "\n";

    project->undo();
    project->undo();
    std::cout << "undo twice:\n"
              << contents("video", *pictures) << "\n"
              << contents("audio", *sounds) << "\n";
    project->redo();
    project->redo();
    std::cout << "redo twice:\n"
              << contents("video", *pictures) << "\n"
              << contents("audio", *sounds) << "\n";

    // Copy: a clipping of the selected media goes onto the clipboard. Paste: the clipping's
    // track is mapped onto a track of the project and its copies land from the given time on.
    auto const copy = CopySelectClippingCmd::create(
        project->timeline(), std::vector<std::shared_ptr<Media const>>{intro}, "intro");
    project->execute(copy);
    auto const paste = std::make_shared<PutClippingCmd>(copy->clipping(), 660);
    paste->addTrackMap(copy->clipping()->timeline()->visualMixer()->trackAtIndex(0), pictures);
    project->execute(paste);
    auto const placed = pictures->allMedias();
    for (auto const& media : *placed) {
      names.emplace(media.get(), "intro copy");
    }
    std::cout << "copy intro and paste it at 660:\n" << contents("video", *pictures) << "\n";

    // An asset is a piece of the project kept apart from its timeline, with a timeline and a
    // source bin of its own; its bin holds the project's very sources. The asset of intro and
    // demo goes back as one group, onto the generic track of a named mixer (only generic tracks
    // take groups), after the asset's sources are made sure of in the project's bin.
    auto const asset = ProjectAsset::create(project, project,
                                            std::vector<std::shared_ptr<Media const>>{intro, demo});
    std::cout << "save intro and demo as an asset of " << asset->duration() << " frames\n";
    project->execute(NewMixerCmd::create("assets"));
    auto const newTrack =
        NewTrackCmd<Mixer, Track>::create(project->timeline()->mixer("assets"), -1);
    project->execute(newTrack);
    auto const stack = newTrack->track();
    auto const place =
        AddProjectAssetToTrackAsGroupCmd::create(asset, stack, 900, project->sourceBin());
    project->execute(place);
    names.emplace(place->group().get(), "asset group");
    std::cout << "place the asset as one group at 900:\n" << contents("assets", *stack) << "\n";

    std::ofstream file(output);
    project->toXML(file);
    file.close();
    if (!file) {
      std::cerr << "could not write " << output << "\n";
      return 1;
    }
    std::cout << "wrote the project to " << output << "\n";
    return 0;
  } catch (std::exception const& error) {
    std::cerr << "failed: " << error.what() << "\n";
    return 1;
  }
}
