/*
 * Runs a fixed list of sources through one ConversionScheduler on the calling thread, serving as
 * its front end. The scheduler asks here for entries, output paths and the list that outputs may
 * not replace. It reports file ends and progress, which go to the optional fileEnded and
 * progressChanged callbacks.
 */
#include "convert/batch/parallel_conversion.h"

#include "convert/batch/output_naming.h"
#include "convert/job/sound_decoding.h"

#include <algorithm>

namespace {
// What one running job holds: the descriptor that tells its end, and its captured output.
constexpr int DescriptorsPerJob = 2;
// For the checks of finished files, the partial files being made, and what the libraries open.
constexpr int SpareDescriptors = 32;
} // namespace

int JobsWithinDescriptors(int jobs, int freeDescriptors) {
    // For example, 100 free descriptors and 8 jobs give (100-32)/2 = 34, clamped to 8. 20 free
    // gives -6, raised to 1. jobs must be at least 1 for std::clamp.
    return std::clamp((freeDescriptors - SpareDescriptors) / DescriptorsPerJob, 1, jobs);
}

// m_request is declared first, so it is built before m_choice and m_scheduler read it. An empty
// folder means toFolder false and besideSource true.
ParallelConversion::ParallelConversion(ParallelRequest request)
    : m_request(std::move(request)), m_choice{!m_request.outputFolder.isEmpty(),
                                              m_request.outputFolder.isEmpty(),
                                              m_request.outputFolder},
      m_scheduler(*this,
                  {.encoder = m_request.encoder,
                   .jobServer = m_request.jobServer,
                   .soundDecoder = FindSoundDecoder(m_request.encoder),
                   .watchProgress = m_request.watchProgress},
                  m_request.jobs, m_request.skipExisting) {
    // The callback is checked at each call, so one assigned after construction still receives
    // updates.
    m_scheduler.progressChanged = [this] {
        if (progressChanged)
            progressChanged();
    };
}

ParallelConversion::~ParallelConversion() = default;

void ParallelConversion::run() {
    m_scheduler.run();
}

std::vector<RunningFile> ParallelConversion::running() const {
    std::vector<RunningFile> files;
    files.reserve(m_scheduler.running().size());
    for (const auto& job : m_scheduler.running())
        files.push_back({job->source(), job->percent()});
    return files;
}

// Every source gets the same fixed choice, written back through choice.
QString ParallelConversion::prepare(const QString& source, OutputChoice& choice) {
    choice = m_choice;
    return OutputFor(source, m_choice);
}

void ParallelConversion::entryEnded(const FileEnd& end) {
    if (fileEnded)
        fileEnded(end);
}
